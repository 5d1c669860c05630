/*
 * Turns a parsed scene document into live nodes, then starts the timeline's tracks as actions on
 * them. readNodeGraph loads the sprite sheets, then build walks the definitions depth first: it
 * picks a loader, checks the node it made, hands it to configure and recurses into the children.
 * The steps share members that readNodeGraph resets: root_ for the call-backs, named_ for matching
 * tracks to nodes, error_ for the first fatal problem. A missing picture, sheet, class, selector
 * or member is only logged; a missing loader or a node of the wrong kind ends the read with null.
 */
#include "engine/scenefile/SceneReader.h"

#include <typeinfo>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SceneDocument.h"
#include "engine/scenefile/SceneTimeline.h"
#include "engine/widgets/LabelBMFont.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/ParticleSystem.h"
#include "engine/widgets/Scale9Sprite.h"

namespace eng {

namespace {

// A percent value is held as a fraction, because it is multiplied as it stands: 0.5 of a parent
// 320 wide gives 160, while a plain 50 stays 50 points.
float resolve(const SceneCoord& c, float parentExtent) { return c.percent ? c.value * parentExtent : c.value; }

Color4F color4(const std::array<float, 4>& c) { return Color4F{c[0], c[1], c[2], c[3]}; }

// Whether a node made by a loader can play the part its type asks for.
bool fitsType(Node* node, SceneNodeType type) {
    // configure casts with static_cast on the strength of this check, so a type handled there
    // needs its matching class here. dynamic_cast also accepts subclasses, which lets a loader
    // return its own class derived from, say, Sprite.
    switch (type) {
    case SceneNodeType::Node: return true;
    case SceneNodeType::Layer: return dynamic_cast<Layer*>(node) != nullptr;
    case SceneNodeType::ColorLayer: return dynamic_cast<LayerColor*>(node) != nullptr;
    case SceneNodeType::Sprite: return dynamic_cast<Sprite*>(node) != nullptr;
    case SceneNodeType::Label: return dynamic_cast<LabelTTF*>(node) != nullptr;
    case SceneNodeType::BitmapLabel: return dynamic_cast<LabelBMFont*>(node) != nullptr;
    case SceneNodeType::Menu: return dynamic_cast<Menu*>(node) != nullptr;
    case SceneNodeType::MenuItemImage: return dynamic_cast<MenuItemSprite*>(node) != nullptr;
    case SceneNodeType::Particles: return dynamic_cast<ParticleSystem*>(node) != nullptr;
    case SceneNodeType::Scale9: return dynamic_cast<Scale9Sprite*>(node) != nullptr;
    }
    return false;
}

// A frame of the sheets, or a whole picture as a frame; null when missing.
SpriteFrame* frameFor(const ScenePicture& picture) {
    // The frame name wins when both fields are set. Names are looked up in the shared cache, so
    // the sheets have to be loaded before any node is built.
    if (picture.isFrame()) return SpriteFrameCache::getInstance().spriteFrameByName(picture.frame);
    if (picture.file.empty()) return nullptr;
    Texture2D* texture = TextureCache::getInstance().addImage(picture.file);
    if (!texture) return nullptr;
    Size size = texture->getContentSize();
    // The rectangle covers the full texture, so callers can treat a picture file just like a frame
    // cut from a sheet.
    return SpriteFrame::createWithTexture(texture, Rect(0, 0, size.width, size.height));
}

Sprite* spriteFor(const ScenePicture& picture) {
    // Null stands both for a picture that was never named and for one that cannot be found; a
    // caller that wants to log only the second has to test empty() first.
    if (picture.empty()) return nullptr;
    SpriteFrame* frame = frameFor(picture);
    return frame ? Sprite::createWithSpriteFrame(frame) : nullptr;
}

std::string pictureName(const ScenePicture& p) { return p.isFrame() ? "frame " + p.frame : p.file; }

}  // namespace

struct SceneReader::Binding {
    Node* node;
    const SceneNodeDef* def;
};

SceneReader::SceneReader(NodeLoaderLibrary* library, std::string rootLoaderName)
    : library_(library), rootLoaderName_(std::move(rootLoaderName)) {
    // A null library is accepted here and reported as an error by readNodeGraph, so both the
    // retain and the release in the destructor are guarded.
    if (library_) library_->retain();
}

SceneReader::~SceneReader() {
    if (library_) library_->release();
}

bool SceneReader::fail(const std::string& place, const std::string& what) {
    // The first message is kept: it names the place where the build broke, and a later one must
    // not cover it.
    if (error_.empty()) error_ = file_ + ": " + place + ": " + what;
    return false;
}

Node* SceneReader::readNodeGraphFromFile(const std::string& file) {
    auto text = FileUtils::getInstance().getFileData(file);
    if (!text) {
        error_ = file + ": cannot be read (no such file)";
        return nullptr;
    }
    return readNodeGraphFromText(*text, file);
}

Node* SceneReader::readNodeGraphFromText(std::string_view text, const std::string& file) {
    SceneParseResult parsed = parseSceneDocument(text, file);
    if (!parsed.document) {
        error_ = parsed.errors.empty() ? file + ": cannot be read" : parsed.errors.front();
        // Only the first error is spelled out and the rest are counted, so three errors end in
        // "(and 2 more)".
        if (parsed.errors.size() > 1) error_ += " (and " + std::to_string(parsed.errors.size() - 1) + " more)";
        return nullptr;
    }
    // The document is a local that dies on return, so nothing that outlives this call may point
    // into it; the timeline actions keep their own copy of their track.
    return readNodeGraph(*parsed.document, file);
}

Node* SceneReader::readNodeGraph(const SceneDocument& doc, const std::string& file) {
    // Clearing the state of the previous read lets one reader load several files. Stale entries in
    // named_ would otherwise let a track of this file drive a node of an earlier one.
    file_ = file;
    error_.clear();
    named_.clear();
    root_ = nullptr;
    rootLoader_ = nullptr;
    if (!library_) {
        error_ = file + ": no node loaders were given";
        return nullptr;
    }
    // Sheets come before the tree because frames are looked up by name while nodes are configured.
    // A sheet that fails does not stop the read.
    for (const auto& sheet : doc.sheets)
        if (!SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet))
            log("scene file %s: sprite sheet %s cannot be loaded; its frames stay empty", file.c_str(), sheet.c_str());

    Node* root = build(doc.root, nullptr, true);
    if (!root) {
        // build normally leaves its own message through fail; this one makes sure that a null
        // result never comes with an empty error().
        if (error_.empty()) error_ = file + ": the tree cannot be built";
        return nullptr;
    }

    // Tracks start only after the whole tree stands, since a track may name any node in it. By
    // then the root's onNodeLoaded has already run, so the listener sees the nodes before any
    // track has started.
    for (const auto& track : doc.timeline.tracks) {
        Node* target = nullptr;
        // The search does not stop at the first match, so with a repeated name the node built last
        // gets the track.
        for (const auto& [name, node] : named_)
            if (name == track.node) target = node;
        if (!target) continue;  // the parser has made sure every track names a node
        std::vector<SpriteFrame*> frames;
        if (track.property == SceneProperty::Frame) {
            for (const auto& key : track.keys) {
                SpriteFrame* frame = frameFor(key.picture);
                if (!frame)
                    log("scene file %s: %s: %s not found", file.c_str(), track.place.c_str(),
                        pictureName(key.picture).c_str());
                // A missing frame is still pushed, as null, because the action finds the frame for
                // key i at index i. Skipping it would shift every later picture by one key.
                frames.push_back(frame);
            }
        }
        ActionInterval* action = TimelineTrackAction::create(track, doc.timeline.length, std::move(frames));
        Action* run = doc.timeline.loop ? static_cast<Action*>(RepeatForever::create(action)) : action;
        // The tag goes on the outermost action, the one the node really runs. Tagging the inner
        // action of a looping timeline would leave nothing to find under kTimelineActionTag on the
        // node.
        run->setTag(kTimelineActionTag);
        target->runAction(run);
    }
    // Set only once all has succeeded, so a failed read leaves the length of the last good one.
    timelineLength_ = doc.timeline.length;
    return root;
}

// Builds one node with everything below it and returns null as soon as any part fails, which
// unwinds the whole recursion. The caller adds the returned node to its parent, so loaders,
// configure and onAssignMember all see a node that build has not attached yet.
Node* SceneReader::build(const SceneNodeDef& def, Node* parent, bool isRoot) {
    const char* typeName = sceneNodeTypeName(def.type);
    NodeLoader* loader = nullptr;
    std::string loaderName = typeName;
    // The loader is chosen in order: the node's own class, then for a root without a class the
    // reader's root loader, then the loader for the plain type. A root whose class is unknown goes
    // straight to the plain type and does not try the root loader.
    if (!def.className.empty()) {
        if (library_->hasNodeLoader(def.className)) {
            loader = library_->getNodeLoader(def.className);
            loaderName = def.className;
        } else {
            log("scene file %s: %s: no loader for class \"%s\"; building a plain %s", file_.c_str(), def.place.c_str(),
                def.className.c_str(), typeName);
        }
    } else if (isRoot && library_->hasNodeLoader(rootLoaderName_)) {
        loader = library_->getNodeLoader(rootLoaderName_);
        loaderName = rootLoaderName_;
    }
    if (!loader) loader = library_->getNodeLoader(typeName);
    if (!loader) {
        fail(def.place, std::string("no loader for ") + typeName + " nodes");
        return nullptr;
    }
    Node* node = loader->createNode(parent, this);
    if (!node) {
        fail(def.place, "the loader \"" + loaderName + "\" made no node");
        return nullptr;
    }
    // This must come before configure, whose casts are unchecked.
    if (!fitsType(node, def.type)) {
        fail(def.place, "the loader \"" + loaderName + "\" made a node that is not a " + typeName);
        return nullptr;
    }
    // The root is recorded before it is configured, because configure asks root_ to resolve
    // selectors, even when the root itself is a menu item.
    if (isRoot) {
        root_ = node;
        rootLoader_ = loader;
    }
    // Configuring before the children are built gives this node its final size, which the
    // children's percent positions and sizes are measured against.
    configure(node, def, parent);
    if (!def.name.empty()) named_.emplace_back(def.name, node);

    for (const auto& childDef : def.children) {
        Node* child = build(childDef, node, false);
        if (!child) return nullptr;
        node->addChild(child, childDef.z);
    }

    // Members are handed over after the node's own children are done, so nested members reach the
    // root before the ones that enclose them. A member name on the root itself is ignored.
    if (!isRoot && !def.member.empty()) {
        auto* assigner = dynamic_cast<SceneMemberAssigner*>(root_);
        if (!assigner || !assigner->onAssignMember(root_, def.member, node))
            log("scene file %s: %s: member \"%s\" was not taken by the root (%s)", file_.c_str(), def.place.c_str(),
                def.member.c_str(), typeid(*root_).name());
    }
    // The root's call to build is the last to finish, so by now every node is in place and every
    // member has been offered.
    if (isRoot)
        if (auto* listener = dynamic_cast<SceneNodeLoadedListener*>(node)) listener->onNodeLoaded(node, rootLoader_);
    return node;
}

// Sets up what is special to the type first and the properties common to all nodes after it, so
// that a value given in the file overrides a default set in the switch. Optional fields that are
// absent leave what the loader set.
void SceneReader::configure(Node* node, const SceneNodeDef& def, Node* parent) {
    // The root has no parent, so its percentages refer to the window.
    Size parentSize = parent ? parent->getContentSize() : Director::getInstance()->getWinSize();
    const char* file = file_.c_str();
    const char* place = def.place.c_str();

    switch (def.type) {
    case SceneNodeType::Node:
    case SceneNodeType::Layer: break;
    case SceneNodeType::ColorLayer: {
        auto* layer = static_cast<LayerColor*>(node);
        // This is only the starting opacity: an "opacity" in the definition is applied further
        // down and replaces it.
        layer->setOpacity(static_cast<std::uint8_t>(def.alpha));
        break;
    }
    case SceneNodeType::Sprite: {
        auto* sprite = static_cast<Sprite*>(node);
        if (SpriteFrame* frame = frameFor(def.picture)) sprite->setDisplayFrame(frame);
        else log("scene file %s: %s: %s not found", file, place, pictureName(def.picture).c_str());
        sprite->setFlipX(def.flipX);
        sprite->setFlipY(def.flipY);
        if (def.additive) sprite->setBlendFunc(BlendFunc::ADDITIVE);
        break;
    }
    case SceneNodeType::Label: {
        auto* label = static_cast<LabelTTF*>(node);
        // An empty Size stands for a label without a fixed box.
        Size box = def.dimensions ? Size((*def.dimensions)[0], (*def.dimensions)[1]) : Size();
        TextAlignment align = def.align == SceneNodeDef::Align::Left    ? TextAlignment::Left
                              : def.align == SceneNodeDef::Align::Right ? TextAlignment::Right
                                                                          : TextAlignment::Center;
        label->setFontName(def.font);
        label->setFontSize(def.fontSize);
        label->setDimensions(box);
        label->setHorizontalAlignment(align);
        label->setString(def.text);
        break;
    }
    case SceneNodeType::BitmapLabel: {
        auto* label = static_cast<LabelBMFont*>(node);
        if (!label->initWithString(def.text, def.fnt))
            log("scene file %s: %s: bitmap font %s cannot be read", file, place, def.fnt.c_str());
        break;
    }
    case SceneNodeType::Menu: {
        auto* menu = static_cast<Menu*>(node);
        menu->setEnabled(def.enabled);
        menu->setPosition(Vec2(0, 0));  // in a file, a menu sits where its parent starts
        break;
    }
    case SceneNodeType::MenuItemImage: {
        auto* item = static_cast<MenuItemSprite*>(node);
        // Pairing each picture with its setter lets the three states share one loop. An unnamed
        // picture is skipped silently, while a named one that is missing is logged.
        const std::pair<const ScenePicture*, void (MenuItemSprite::*)(Node*)> pictures[] = {
            {&def.normal, &MenuItemSprite::setNormalImage},
            {&def.selected, &MenuItemSprite::setSelectedImage},
            {&def.disabled, &MenuItemSprite::setDisabledImage},
        };
        for (const auto& [picture, setter] : pictures) {
            if (picture->empty()) continue;
            if (Sprite* sprite = spriteFor(*picture)) (item->*setter)(sprite);
            else log("scene file %s: %s: %s not found", file, place, pictureName(*picture).c_str());
        }
        item->setEnabled(def.enabled);
        // A menu selector takes precedence over a control selector. Only the resolver interface
        // that belongs to the chosen kind is asked, and a root that does not implement it counts
        // as not binding the name.
        const std::string& name = def.selector.empty() ? def.controlSelector : def.selector;
        if (!name.empty()) {
            SEL_MenuHandler selector = nullptr;
            if (!def.selector.empty()) {
                if (auto* r = dynamic_cast<SceneMenuSelectorResolver*>(root_))
                    selector = r->onResolveMenuSelector(root_, name);
            } else if (auto* r = dynamic_cast<SceneControlSelectorResolver*>(root_)) {
                selector = r->onResolveControlSelector(root_, name);
            }
            if (selector) item->setTarget(root_, selector);
            else log("scene file %s: %s: selector \"%s\" is not bound by the root", file, place, name.c_str());
        }
        break;
    }
    case SceneNodeType::Particles: {
        auto* ps = static_cast<ParticleSystem*>(node);
        const SceneParticleDef& p = def.particles;
        ps->initWithTotalParticles(static_cast<unsigned>(p.totalParticles));
        ps->setDuration(p.duration);
        ps->setLife(p.life);
        ps->setLifeVar(p.lifeVar);
        ps->setSpeed(p.speed);
        ps->setSpeedVar(p.speedVar);
        ps->setAngle(p.angle);
        ps->setAngleVar(p.angleVar);
        ps->setGravity(Vec2(p.gravity[0], p.gravity[1]));
        ps->setRadialAccel(p.radialAccel);
        ps->setRadialAccelVar(p.radialAccelVar);
        ps->setTangentialAccel(p.tangentialAccel);
        ps->setTangentialAccelVar(p.tangentialAccelVar);
        ps->setPosVar(Vec2(p.posVar[0], p.posVar[1]));
        ps->setStartSize(p.startSize);
        ps->setStartSizeVar(p.startSizeVar);
        ps->setEndSize(p.endSize);
        ps->setEndSizeVar(p.endSizeVar);
        ps->setStartSpin(p.startSpin);
        ps->setStartSpinVar(p.startSpinVar);
        ps->setEndSpin(p.endSpin);
        ps->setEndSpinVar(p.endSpinVar);
        ps->setStartColor(color4(p.startColor));
        ps->setStartColorVar(color4(p.startColorVar));
        ps->setEndColor(color4(p.endColor));
        ps->setEndColorVar(color4(p.endColorVar));
        // Without a rate of its own, the system emits just enough to keep its full count alive:
        // 100 particles living 2 seconds give 50 per second. The floor of 0.001 avoids dividing by
        // a life of zero.
        ps->setEmissionRate(p.emissionRate ? *p.emissionRate
                                           : static_cast<float>(p.totalParticles) / std::max(p.life, 1e-3f));
        ps->setBlendAdditive(p.additive);
        ps->setPositionType(p.positionType == SceneParticleDef::PositionType::Free ? ParticleSystem::PositionType::Free
                            : p.positionType == SceneParticleDef::PositionType::Relative
                                ? ParticleSystem::PositionType::Relative
                                : ParticleSystem::PositionType::Grouped);
        if (!p.texture.empty()) {
            // Only a whole file can serve as texture here; a sheet frame yields null and takes the
            // same path as a file that cannot be loaded.
            Texture2D* texture = p.texture.isFrame() ? nullptr : TextureCache::getInstance().addImage(p.texture.file);
            if (texture) ps->setTexture(texture);
            else log("scene file %s: %s: particle texture %s not found (particles are drawn as squares)", file, place,
                     pictureName(p.texture).c_str());
        }
        break;
    }
    case SceneNodeType::Scale9: {
        auto* s9 = static_cast<Scale9Sprite*>(node);
        Rect insets(def.capInsets[0], def.capInsets[1], def.capInsets[2], def.capInsets[3]);
        bool ok = false;
        // Only the texture and the rectangle are passed on, and neither says that a frame is
        // stored turned, so rotated frames are refused.
        if (SpriteFrame* frame = frameFor(def.picture))
            ok = !frame->isRotated() && s9->initWithTexture(frame->getTexture(), frame->getRect(), insets);
        if (!ok) log("scene file %s: %s: %s not found", file, place, pictureName(def.picture).c_str());
        break;
    }
    }

    // Comes after the switch so that a size from the file has the last word over one that came
    // with a picture or text.
    if (def.size)
        node->setContentSize(Size(resolve((*def.size)[0], parentSize.width), resolve((*def.size)[1], parentSize.height)));
    if (def.type == SceneNodeType::ColorLayer && !def.size && parent)
        node->setContentSize(parentSize);  // a colour layer fills its parent unless told otherwise
    if (def.anchor) node->setAnchorPoint(Vec2((*def.anchor)[0], (*def.anchor)[1]));
    if (def.position)
        node->setPosition(
            Vec2(resolve((*def.position)[0], parentSize.width), resolve((*def.position)[1], parentSize.height)));
    if (def.scale) {
        node->setScaleX((*def.scale)[0]);
        node->setScaleY((*def.scale)[1]);
    }
    if (def.rotation) node->setRotation(*def.rotation);
    // The casts here and for the colour wrap outside 0 to 255 (256 would become 0), so the values
    // have to be in range already.
    if (def.opacity) node->setOpacity(static_cast<std::uint8_t>(*def.opacity));
    if (def.color) node->setColor(Color3B(static_cast<std::uint8_t>((*def.color)[0]),
                                           static_cast<std::uint8_t>((*def.color)[1]),
                                           static_cast<std::uint8_t>((*def.color)[2])));
    if (def.visible) node->setVisible(*def.visible);
    if (def.tag) node->setTag(*def.tag);
}

}  // namespace eng
