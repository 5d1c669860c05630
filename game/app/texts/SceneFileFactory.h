#pragma once
// Node trees from the compiled scene files under "Scenebook/", with an
// optional call-back when the file's animation has run its length.
//
// A file that cannot be turned into a node is fatal: the game cannot go on
// without the effect or dialog it asked for. The reason goes to the log, the
// director is ended and the process exits with status 1.

#include <string>

#include "engine/base/Ref.h"

namespace eng {
class Node;
class NodeLoader;
}  // namespace eng

class SceneFileFactory {
public:
    static SceneFileFactory* sharedSceneFileFactory();

    // Builds `file` with the default node loaders plus `loader` under
    // `className` (which also builds a root that names no class of its own).
    // The root comes back autoreleased and not added anywhere. With both
    // `target` and `callback`, `target` calls `callback` once the file's
    // animation length (table "sbi") less 0.1 s has passed.
    eng::Node* createNode(const std::string& className, eng::NodeLoader* loader, const std::string& file,
                          eng::Node* target, eng::SEL_CallFunc callback);

    // An effect: a BaseSceneFileEffect root that binds nothing.
    eng::Node* createEffect(const std::string& file);
    eng::Node* createEffect(const std::string& file, eng::Node* target, eng::SEL_CallFunc callback);

    // A dialog whose own loader binds its members and buttons.
    eng::Node* createDialog(const std::string& className, eng::NodeLoader* loader, const std::string& file);

private:
    SceneFileFactory() = default;
    [[noreturn]] static void unreadable(const std::string& file, const std::string& reason);
};
