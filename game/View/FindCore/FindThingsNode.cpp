/*
 * Displays one board picture and handles its replacement, hit testing and effects. setData stores
 * the model and either builds the sprite at once or sends the old one off as `leaving`, after
 * which swapSprite shows the new picture or hides the view. Between those steps `sprite` is null,
 * so hit tests fail and the effects check it before use. The rocking and the jiggle are tagged
 * actions on the sprite, so the rocking can be stopped by itself.
 */
#include "View/FindCore/FindThingsNode.h"

#include <cmath>

#include "View/FindCore/Effect/MMGrayScaleSprite.h"
#include "View/FindCore/RoundEffectFile.h"
#include "app/AudioHelper.h"
#include "data/Item.h"
#include "data/T_String.h"
#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"
#include "engine/core/Touch.h"
#include "player/UserData.h"
#include "round/FindNode.h"
#include "app/SoundEffects.h"


namespace {
constexpr float CHANGE_TIME = 0.5f;
}  // namespace

FindThingsNode* FindThingsNode::create() {
    return eng::createChecked<FindThingsNode>();
}

// -1 stands for a view that has not been given a model yet.
int FindThingsNode::getFindItemId() const { return node ? node->id : -1; }
int FindThingsNode::belongsPage() const { return node ? node->layer : -1; }

void FindThingsNode::setData(FindNode* model, bool isAlive, float delay, const std::string& tag) {
    if (!model) return;
    // This branch returns before the model, the alive flag and the tag are stored, so the view
    // keeps its earlier data and only its picture changes; the delay is not used either.
    if (UserData::is_atom) {
        // Pictures the atom cleared stay on the board in grey.
        if (!model->item) return;
        eng::Sprite* grey = MMGrayScaleSprite::create(model->item->getFilePath());
        if (!grey) return;
        // The position is read before the old sprite is removed, since removal may free it. A view
        // without a sprite uses the middle of the model's box.
        eng::Vec2 place = sprite ? sprite->getPosition()
                                 : eng::Vec2(static_cast<float>(model->boxW / 2), static_cast<float>(model->boxH / 2));
        if (sprite) sprite->removeFromParent();
        grey->setRotation(0);
        grey->setScale(Item::get_scale());
        grey->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        grey->setPosition(place);
        addChild(grey);
        sprite = grey;
        return;
    }
    node = model;
    isContraband = model->item && model->item->is_contraband;
    alive = isAlive;
    changeTag = tag;
    if (!sprite) {
        updateThingSp();
        return;
    }
    // The old sprite spins away; then the new picture fades in, or the view hides.
    leaving = sprite;
    // Cleared at once, so the departing picture can no longer be hit while it waits and spins.
    sprite = nullptr;
    // A rocking action left running would keep setting the rotation against the spin below.
    leaving->stopAllActions();
    // After the delay the old sprite turns twice (720 degrees) while shrinking and fading for 0.5
    // seconds. The action runs on the old sprite, but its callback goes to this view.
    leaving->runAction(eng::Sequence::create(
        eng::DelayTime::create(delay),
        eng::Spawn::create(eng::RotateBy::create(CHANGE_TIME, 720), eng::ScaleTo::create(CHANGE_TIME, 0),
                           eng::FadeOut::create(CHANGE_TIME), nullptr),
        eng::CallFunc::create(this, callfunc_selector(FindThingsNode::swapSprite)), nullptr));
}

void FindThingsNode::swapSprite() {
    if (leaving) {
        leaving->removeFromParent();
        leaving = nullptr;
    }
    // The flag is read when the animation ends, so the latest setData decides whether the view
    // shows a picture or hides.
    if (alive) {
        setVisible(true);
        updateThingSp();
        if (sprite) {
            // Set to 0 first, or the new picture could appear at full strength before the fade
            // begins.
            sprite->setOpacity(0);
            sprite->runAction(eng::FadeIn::create(CHANGE_TIME));
        }
    } else {
        setVisible(false);
    }
}

void FindThingsNode::updateThingSp() {
    if (!node || !node->item) return;
    // A second setData during the spin builds a sprite at once, and swapSprite then comes here
    // again; removing the present one keeps a single picture in the view.
    if (sprite) sprite->removeFromParent();
    sprite = eng::Sprite::create(node->item->getFilePath());
    // Set even if the picture cannot be created, so showFindWrong still has a middle to fall back
    // on.
    setContentSize(eng::Size(static_cast<float>(node->boxW), static_cast<float>(node->boxH)));
    if (!sprite) return;
    sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    sprite->setPosition(static_cast<float>(node->boxW / 2), static_cast<float>(node->boxH / 2));
    sprite->setRotation(node->rotation);
    sprite->setScale(Item::get_scale());
    addChild(sprite);
}

bool FindThingsNode::hitTestObject(eng::Touch* touch) const {
    return touch && hitTestPoint(touch->getLocation());
}

bool FindThingsNode::hitTestPoint(const eng::Vec2& worldPoint) const {
    if (!sprite) return false;
    // The point is brought into the sprite's own space, so rotation and scale are accounted for
    // and the unscaled content size can be used. At scale 0.5, a tap 20 points from the centre
    // lies 40 points away there.
    eng::AffineTransform toWorld = sprite->nodeToWorldTransform();
    // A view still scaled to nothing (before its pop-in) cannot be hit.
    float det = toWorld.a * toWorld.d - toWorld.b * toWorld.c;
    // A scale of 0 gives a determinant of 0, and such a transform has no inverse for the step
    // below.
    if (std::fabs(det) < 1e-6f) return false;
    eng::Vec2 local = toWorld.inverted().apply(worldPoint);
    const eng::Size& size = sprite->getContentSize();
    return eng::Rect(0, 0, size.width, size.height).containsPoint(local);
}

void FindThingsNode::showFindWrong(bool withPenalty) {
    AudioHelper::playEffect(SoundEffects::FIND_WRONG, false);
    eng::Vec2 centre = sprite ? sprite->getPosition() : eng::Vec2(getContentSize().width / 2, getContentSize().height / 2);
    if (eng::Sprite* cross = eng::Sprite::create("FindCore/x.png")) {
        cross->setPosition(centre);
        addChild(cross, 10);
        cross->runAction(eng::Sequence::create(eng::FadeOut::create(1.0f), eng::RemoveSelf::create(), nullptr));
    }
    if (!withPenalty) return;
    eng::Node* penalty = eng::Node::create();
    // Half the unscaled height: for a picture 80 high the penalty starts 40 + 30 = 70 points above
    // the centre.
    float spriteTop = sprite ? sprite->getContentSize().height / 2 : 0;
    penalty->setPosition(centre.x, centre.y + spriteTop + 30);
    // Without cascading, the fade on this parent node would not reach the three pictures inside
    // it.
    penalty->setCascadeOpacityEnabled(true);
    float x = 0;
    for (const char* file : {"ziti/zhao_jian.png", "ziti/zhao_8.png", "ziti/zhao_m.png"}) {
        eng::Sprite* part = eng::Sprite::create(file);
        if (!part) continue;
        float w = part->getContentSize().width;
        // Sprites are placed by their middle, so each one moves on by half its own width: widths
        // 10 and 20 give centres at 5 and 20. A picture that fails to load leaves no gap.
        part->setPosition(x + w / 2, 0);
        x += w;
        penalty->addChild(part);
    }
    addChild(penalty, 200);
    penalty->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveBy::create(0.5f, eng::Vec2(0, 50)), eng::FadeOut::create(0.5f), nullptr),
        eng::RemoveSelf::create(), nullptr));
}

void FindThingsNode::removeEyeMarker() {
    if (eyeMarker) {
        eyeMarker->removeFromParent();
        eyeMarker = nullptr;
    }
}

void FindThingsNode::showEyeEffect() {
    // Clears an earlier marker and rocking first, so repeated calls do not pile up markers.
    hideEyeEffect();
    if (!sprite) return;
    eyeMarker = createRoundEffect("Scenebook/Effect/eye/sharpEyes.sbi");
    if (eyeMarker) {
        eyeMarker->setPosition(sprite->getPosition());
        addChild(eyeMarker, 0, EYE_TAG);
    }
    showShakeTheThing();
}

void FindThingsNode::hideEyeEffect() {
    if (sprite) sprite->stopActionByTag(EYE_TAG);
    removeEyeMarker();
}

void FindThingsNode::showShakeTheThing() {
    if (!sprite) return;
    sprite->stopActionByTag(EYE_TAG);
    // The rocking is measured from the model's angle, not the sprite's present one, so restarting
    // in mid-swing does not shift it. With a rest angle of 15 it swings between -15 and 15.
    float rest = node ? node->rotation : 0;
    eng::Action* rock = eng::RepeatForever::create(eng::Sequence::create(
        eng::RotateTo::create(0.2f, rest - 30), eng::RotateTo::create(0.2f, rest), nullptr));
    rock->setTag(EYE_TAG);
    sprite->runAction(rock);
}

void FindThingsNode::showScreenMoveEffect() {
    // A cycle already under way is left alone; a second one would move the same sprite at the same
    // time.
    if (!sprite || jiggleRunning) return;
    jiggling = true;
    jiggleRunning = true;
    jiggleCycle();
}

void FindThingsNode::jiggleCycle() {
    if (!sprite || !node) {
        jiggleRunning = false;
        return;
    }
    // Home comes from the model's box rather than the sprite's present position, so the random
    // offsets of up to 5 points per axis do not add up over many cycles.
    eng::Vec2 home(static_cast<float>(node->boxW / 2), static_cast<float>(node->boxH / 2));
    eng::Vec2 away(home.x + static_cast<float>(T_String::irand(-5, 5)),
                   home.y + static_cast<float>(T_String::irand(-5, 5)));
    // One cycle takes a second and ends in jiggleDone, which starts the next; repeating a single
    // action instead would reuse the same random offset.
    eng::Action* cycle = eng::Sequence::create(eng::MoveTo::create(0.5f, away), eng::MoveTo::create(0.5f, home),
                                               eng::CallFunc::create(this, callfunc_selector(FindThingsNode::jiggleDone)),
                                               nullptr);
    cycle->setTag(JIGGLE_TAG);
    sprite->runAction(cycle);
}

void FindThingsNode::jiggleDone() {
    jiggleRunning = false;
    // Checked only when a cycle has ended, so clearing the flag lets the sprite get back home
    // before the movement stops.
    if (jiggling) {
        jiggleRunning = true;
        jiggleCycle();
    }
}
