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

class LayerLoader : public NodeLoader {
public:
    static LayerLoader* loader();
    Node* createNode(Node* parent, SceneReader* reader) override;
};

class LayerColorLoader : public NodeLoader {
public:
    static LayerColorLoader* loader();
    Node* createNode(Node* parent, SceneReader* reader) override;
};

class SpriteLoader : public NodeLoader {
public:
    static SpriteLoader* loader();
    Node* createNode(Node* parent, SceneReader* reader) override;
};

class LabelTTFLoader : public NodeLoader {
public:
    static LabelTTFLoader* loader();
    Node* createNode(Node* parent, SceneReader* reader) override;
};

class LabelBMFontLoader : public NodeLoader {
public:
    static LabelBMFontLoader* loader();
    Node* createNode(Node* parent, SceneReader* reader) override;
};

class MenuLoader : public NodeLoader {
public:
    static MenuLoader* loader();
    Node* createNode(Node* parent, SceneReader* reader) override;
};

class MenuItemImageLoader : public NodeLoader {
public:
    static MenuItemImageLoader* loader();
    Node* createNode(Node* parent, SceneReader* reader) override;
};

class ParticleSystemLoader : public NodeLoader {
public:
    static ParticleSystemLoader* loader();
    Node* createNode(Node* parent, SceneReader* reader) override;
};

class Scale9SpriteLoader : public NodeLoader {
public:
    static Scale9SpriteLoader* loader();
    Node* createNode(Node* parent, SceneReader* reader) override;
};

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
