#pragma once
// Runs the actions of every node, each target in the order it first got an
// action, each target's actions in the order they were run. Targets and
// actions are retained while registered. Actions added during an update
// wait for the next one; actions stopped during an update are not stepped
// again. An action removed in the middle of its own step (a call-back in it
// stopped it or removed its node) is stopped there and goes no further.

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    unsigned numberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Entry {
        Node* target;
        std::vector<Action*> actions;  // null where one was removed
        bool paused = false;
    };
    Entry* find(const Node* target) const;
    void collect();
    void retire(Action* action);

    std::vector<Entry*> entries_;
    std::unordered_map<const Node*, Entry*> byTarget_;
    struct Pending {
        Action* action;
        Node* target;
        bool paused;
    };
    std::vector<Pending> pending_;  // added during update
    bool updating_ = false;
    Action* stepping_ = nullptr;  // the action whose step is running
};

}  // namespace eng
