/*
 * Turns the class names of a scene file into node factories. A library maps each name to a loader
 * it retains, and the reader asks that loader for an empty node to fill in. The typed loaders
 * share one template whose createNode body lives here, so it is instantiated here for each node
 * type. Loaders, libraries and typed nodes are handed out autoreleased: whoever wants to keep one
 * must retain it.
 */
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
template <typename N>
N* emptyNode() {
    auto* n = new N();
    // Only an initialized node enters the autorelease pool. One whose init fails is deleted at
    // once and reported as null, which the caller must handle.
    if (n->init()) {
        n->autorelease();
        return n;
    }
    delete n;
    return nullptr;
}
}  // namespace

NodeLoader* NodeLoader::loader() {
    auto* l = new NodeLoader();
    l->autorelease();
    return l;
}
Node* NodeLoader::createNode(Node*, SceneReader*) { return Node::create(); }

// Every node type starts empty; the reader gives it its pictures, fonts and sizes.
template <typename N>
Node* TypedNodeLoader<N>::createNode(Node*, SceneReader*) {
    return emptyNode<N>();
}

// The header declares these instantiations extern, so other files rely on the linker finding them
// here. A new node type needs its line in both places, or its createNode stays undefined.
template class TypedNodeLoader<Layer>;
template class TypedNodeLoader<LayerColor>;
template class TypedNodeLoader<Sprite>;
template class TypedNodeLoader<LabelTTF>;
template class TypedNodeLoader<LabelBMFont>;
template class TypedNodeLoader<Menu>;
template class TypedNodeLoader<MenuItemImage>;
template class TypedNodeLoader<ParticleSystemQuad>;
template class TypedNodeLoader<Scale9Sprite>;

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
    // Each loader arrives autoreleased and survives because registering retains it. Calling this
    // after a game has registered a loader under one of these names replaces the game's loader.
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
    // Retained before the old loader is released, so registering the same loader again is
    // harmless: held only by this map, its count goes 1, 2, 1 instead of reaching 0 in between.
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

// The pointer is borrowed from the library: retain it to use it past an unregister or a
// replacement. Unknown names give null.
NodeLoader* NodeLoaderLibrary::getNodeLoader(const std::string& className) const {
    auto it = loaders_.find(className);
    return it == loaders_.end() ? nullptr : it->second;
}

}  // namespace eng
