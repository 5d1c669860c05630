#include "engine/scenefile/NodeLoader.h"

#include "engine/core/Layer.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/LabelBMFont.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/ParticleSystem.h"
#include "engine/widgets/Scale9Sprite.h"

namespace eng {

namespace {
template <typename L>
L* newLoader() {
    auto* l = new L();
    l->autorelease();
    return l;
}

// Nodes whose pictures, fonts or sizes the reader sets afterwards.
template <typename N>
N* emptyNode() {
    auto* n = new N();
    if (n->init()) {
        n->autorelease();
        return n;
    }
    delete n;
    return nullptr;
}
}  // namespace

NodeLoader* NodeLoader::loader() { return newLoader<NodeLoader>(); }
Node* NodeLoader::createNode(Node*, SceneReader*) { return Node::create(); }

LayerLoader* LayerLoader::loader() { return newLoader<LayerLoader>(); }
Node* LayerLoader::createNode(Node*, SceneReader*) { return Layer::create(); }

LayerColorLoader* LayerColorLoader::loader() { return newLoader<LayerColorLoader>(); }
Node* LayerColorLoader::createNode(Node*, SceneReader*) { return LayerColor::create(); }

SpriteLoader* SpriteLoader::loader() { return newLoader<SpriteLoader>(); }
Node* SpriteLoader::createNode(Node*, SceneReader*) { return Sprite::create(); }

LabelTTFLoader* LabelTTFLoader::loader() { return newLoader<LabelTTFLoader>(); }
Node* LabelTTFLoader::createNode(Node*, SceneReader*) { return LabelTTF::create(); }

LabelBMFontLoader* LabelBMFontLoader::loader() { return newLoader<LabelBMFontLoader>(); }
// A bitmap label needs its descriptor to exist; the reader makes it once it
// knows the file (see SceneReader), this only stands for the type.
Node* LabelBMFontLoader::createNode(Node*, SceneReader*) { return emptyNode<LabelBMFont>(); }

MenuLoader* MenuLoader::loader() { return newLoader<MenuLoader>(); }
Node* MenuLoader::createNode(Node*, SceneReader*) { return Menu::create(); }

MenuItemImageLoader* MenuItemImageLoader::loader() { return newLoader<MenuItemImageLoader>(); }
Node* MenuItemImageLoader::createNode(Node*, SceneReader*) { return MenuItemImage::create(); }

ParticleSystemLoader* ParticleSystemLoader::loader() { return newLoader<ParticleSystemLoader>(); }
Node* ParticleSystemLoader::createNode(Node*, SceneReader*) { return emptyNode<ParticleSystemQuad>(); }

Scale9SpriteLoader* Scale9SpriteLoader::loader() { return newLoader<Scale9SpriteLoader>(); }
Node* Scale9SpriteLoader::createNode(Node*, SceneReader*) { return emptyNode<Scale9Sprite>(); }

NodeLoaderLibrary* NodeLoaderLibrary::library() {
    auto* lib = new NodeLoaderLibrary();
    lib->autorelease();
    return lib;
}

NodeLoaderLibrary* NodeLoaderLibrary::newDefaultNodeLoaderLibrary() {
    NodeLoaderLibrary* lib = library();
    lib->registerDefaultNodeLoaders();
    return lib;
}

NodeLoaderLibrary::~NodeLoaderLibrary() {
    for (auto& [name, loader] : loaders_) loader->release();
}

void NodeLoaderLibrary::registerDefaultNodeLoaders() {
    registerNodeLoader("node", NodeLoader::loader());
    registerNodeLoader("layer", LayerLoader::loader());
    registerNodeLoader("colorLayer", LayerColorLoader::loader());
    registerNodeLoader("sprite", SpriteLoader::loader());
    registerNodeLoader("label", LabelTTFLoader::loader());
    registerNodeLoader("bitmapLabel", LabelBMFontLoader::loader());
    registerNodeLoader("menu", MenuLoader::loader());
    registerNodeLoader("menuItemImage", MenuItemImageLoader::loader());
    registerNodeLoader("particles", ParticleSystemLoader::loader());
    registerNodeLoader("scale9", Scale9SpriteLoader::loader());
}

void NodeLoaderLibrary::registerNodeLoader(const std::string& className, NodeLoader* loader) {
    if (!loader) return;
    loader->retain();
    auto it = loaders_.find(className);
    if (it != loaders_.end()) {
        it->second->release();
        it->second = loader;
    } else {
        loaders_[className] = loader;
    }
}

void NodeLoaderLibrary::unregisterNodeLoader(const std::string& className) {
    auto it = loaders_.find(className);
    if (it == loaders_.end()) return;
    it->second->release();
    loaders_.erase(it);
}

NodeLoader* NodeLoaderLibrary::getNodeLoader(const std::string& className) const {
    auto it = loaders_.find(className);
    return it == loaders_.end() ? nullptr : it->second;
}

}  // namespace eng
