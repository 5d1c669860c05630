#pragma once
// Builds the node tree of a scene file (.sbi, docs/scene-files.md) and
// starts its main timeline on the action system.
//
// The root object may take any of the four call-back roles below (by
// deriving from the interface): resolving the menu and control selectors
// the file names, taking the nodes the file hands over as member variables,
// and hearing that loading is over.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Node;
class NodeLoader;
class NodeLoaderLibrary;
struct SceneDocument;
struct SceneNodeDef;

class SceneMenuSelectorResolver {
public:
    virtual ~SceneMenuSelectorResolver() = default;
    // The member function a menu item named `selectorName` calls; null for none.
    virtual SEL_MenuHandler onResolveMenuSelector(Ref* target, const std::string& selectorName) = 0;
};

class SceneControlSelectorResolver {
public:
    virtual ~SceneControlSelectorResolver() = default;
    virtual SEL_MenuHandler onResolveControlSelector(Ref* target, const std::string& selectorName) = 0;
};

class SceneMemberAssigner {
public:
    virtual ~SceneMemberAssigner() = default;
    // True when the target keeps `node` under `memberName`.
    virtual bool onAssignMember(Ref* target, const std::string& memberName, Node* node) = 0;
};

class SceneNodeLoadedListener {
public:
    virtual ~SceneNodeLoadedListener() = default;
    virtual void onNodeLoaded(Node* root, NodeLoader* loader) = 0;
};

class SceneReader {
public:
    // The action tag of every timeline track.
    static constexpr int kTimelineActionTag = 0x5CE1;

    // `library` is retained for the reader's life. `rootLoaderName` names the
    // loader that builds a root without a "class" of its own.
    explicit SceneReader(NodeLoaderLibrary* library, std::string rootLoaderName = "");
    ~SceneReader();
    SceneReader(const SceneReader&) = delete;
    SceneReader& operator=(const SceneReader&) = delete;

    // The root of the file's tree, autoreleased and not added anywhere, with
    // its timeline started; null when the file cannot be read (see error()).
    Node* readNodeGraphFromFile(const std::string& file);
    Node* readNodeGraphFromText(std::string_view text, const std::string& file);
    Node* readNodeGraph(const SceneDocument& document, const std::string& file);

    // "FILE: PLACE: WHAT" for the last failed read.
    const std::string& error() const { return error_; }
    // The main timeline's length in seconds (last successful read).
    float timelineLength() const { return timelineLength_; }

private:
    struct Binding;
    Node* build(const SceneNodeDef& def, Node* parent, bool isRoot);
    void configure(Node* node, const SceneNodeDef& def, Node* parent);
    bool fail(const std::string& place, const std::string& what);

    NodeLoaderLibrary* library_;
    std::string rootLoaderName_;
    std::string file_;
    std::string error_;
    float timelineLength_ = 0;
    Node* root_ = nullptr;
    NodeLoader* rootLoader_ = nullptr;
    std::vector<std::pair<std::string, Node*>> named_;
};

}  // namespace eng
