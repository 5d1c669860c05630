#pragma once
// Node loaders make the nodes of a scene file, one loader per class name.
// The library always knows the default loaders, one per node type of the
// format ("node", "layer", "colorLayer", "sprite", "label", "bitmapLabel",
// "menu", "menuItemImage", "particles", "scale9"); a game class registers
// its own loader under its own name, overriding `createNode` to make its
// own node (which must be of the type the file declares, or derive from it).

#include <map>
#include <string>

#include "engine/base/Ref.h"

namespace eng {

class Node;
class SceneReader;

class NodeLoader : public Ref {
public:
    static NodeLoader* loader();  // a plain-node loader, autoreleased
    // Makes the node, not yet configured; null fails the whole file.
    virtual Node* createNode(Node* parent, SceneReader* reader);
};

// The default loader of one node type: makes an empty node of class N.
// Game loaders derive from the one of their type (LayerLoader for a layer
// root) and override createNode.
template <typename N>
class TypedNodeLoader : public NodeLoader {
public:
    static TypedNodeLoader* loader() {
        auto* l = new TypedNodeLoader();
        l->autorelease();
        return l;
    }
    Node* createNode(Node* parent, SceneReader* reader) override;
};

class Layer;
class LayerColor;
class Sprite;
class LabelTTF;
class LabelBMFont;
class Menu;
class MenuItemImage;
class ParticleSystemQuad;
class Scale9Sprite;

using LayerLoader = TypedNodeLoader<Layer>;
using LayerColorLoader = TypedNodeLoader<LayerColor>;
using SpriteLoader = TypedNodeLoader<Sprite>;
using LabelTTFLoader = TypedNodeLoader<LabelTTF>;
using LabelBMFontLoader = TypedNodeLoader<LabelBMFont>;
using MenuLoader = TypedNodeLoader<Menu>;
using MenuItemImageLoader = TypedNodeLoader<MenuItemImage>;
using ParticleSystemLoader = TypedNodeLoader<ParticleSystemQuad>;
using Scale9SpriteLoader = TypedNodeLoader<Scale9Sprite>;

// Made once, in NodeLoader.cpp.
extern template class TypedNodeLoader<Layer>;
extern template class TypedNodeLoader<LayerColor>;
extern template class TypedNodeLoader<Sprite>;
extern template class TypedNodeLoader<LabelTTF>;
extern template class TypedNodeLoader<LabelBMFont>;
extern template class TypedNodeLoader<Menu>;
extern template class TypedNodeLoader<MenuItemImage>;
extern template class TypedNodeLoader<ParticleSystemQuad>;
extern template class TypedNodeLoader<Scale9Sprite>;

class NodeLoaderLibrary : public Ref {
public:
    // A new library (autoreleased) holding the default loaders.
    static NodeLoaderLibrary* newDefaultNodeLoaderLibrary();
    static NodeLoaderLibrary* library();  // empty, autoreleased
    ~NodeLoaderLibrary() override;

    void registerDefaultNodeLoaders();
    // Retains the loader; replaces one already registered under the name.
    void registerNodeLoader(const std::string& className, NodeLoader* loader);
    void unregisterNodeLoader(const std::string& className);
    NodeLoader* getNodeLoader(const std::string& className) const;
    bool hasNodeLoader(const std::string& className) const { return loaders_.count(className) != 0; }

private:
    std::map<std::string, NodeLoader*> loaders_;
};

}  // namespace eng
