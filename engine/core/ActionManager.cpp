/*
 * Keeps one entry per target with its list of actions, and steps them all once per update. A
 * removal only empties the action's slot and drops the reference; collect() later closes the gaps
 * and frees entries left without actions, at once outside an update and at its end otherwise.
 * Actions added during an update wait in pending_, so call-backs can add and remove while the
 * loops run. Removal, lookup, counting and pausing search that queue too, so a queued action
 * answers to them like a running one.
 */
#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/core/Node.h"

namespace eng {

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (updating_) {
        // Starts on the next tick, never in the middle of this one.
        action->retain();
        // The queue holds its own references, since the caller may drop both objects before the
        // update ends.
        target->retain();
        pending_.push_back(Pending{action, target, paused});
        return;
    }
    Entry* e = find(target);
    if (!e) {
        // The paused argument sets the state of a new entry only; a target that already has one
        // keeps its state.
        e = new Entry{target, {}, paused};
        target->retain();
        entries_.push_back(e);
        byTarget_[target] = e;
    }
    action->retain();
    e->actions.push_back(action);
    // An action reads its starting state (a position, an opacity) here, when it is added, not at
    // its first step.
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->action == action) {
            // Copied out first, because erase() invalidates the iterator and the releases still
            // need both pointers.
            Pending p = *it;
            pending_.erase(it);
            p.action->release();
            p.target->release();
            return;
        }
    }
    // stop() clears the target but leaves the original target, so a stopped action can still be
    // found. One that never started has null there, which matches no entry.
    Entry* e = find(action->getOriginalTarget());
    if (!e) return;
    for (Action*& slot : e->actions) {
        if (slot == action) {
            slot = nullptr;
            retire(action);
            break;
        }
    }
    if (!updating_) collect();
}

// Removes one match per call, a queued action before a running one; actions that share a tag need
// a call each.
void ActionManager::removeActionByTag(int tag, Node* target) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->target == target && it->action->getTag() == tag) {
            Pending p = *it;
            pending_.erase(it);
            p.action->release();
            p.target->release();
            return;
        }
    }
    Entry* e = find(target);
    if (!e) return;
    for (Action*& slot : e->actions) {
        if (slot && slot->getTag() == tag) {
            Action* a = slot;
            slot = nullptr;
            retire(a);
            break;
        }
    }
    if (!updating_) collect();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->target == target) {
            Pending p = *it;
            it = pending_.erase(it);
            p.action->release();
            p.target->release();
        } else {
            ++it;
        }
    }
    Entry* e = find(target);
    if (!e) return;
    for (Action*& slot : e->actions) {
        if (slot) {
            Action* a = slot;
            slot = nullptr;
            retire(a);
        }
    }
    if (!updating_) collect();
}

void ActionManager::removeAllActions() {
    // Collected first, since each removal below can erase from the lists being read here.
    std::vector<Node*> targets;
    for (Entry* e : entries_) targets.push_back(e->target);
    for (const Pending& p : pending_) targets.push_back(p.target);
    for (Node* t : targets) removeAllActionsFromTarget(t);
    if (!updating_) collect();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    // A running action wins over a queued one with the same tag. Slots emptied earlier in this
    // update are skipped.
    if (Entry* e = find(target)) {
        for (Action* a : e->actions) {
            if (a && a->getTag() == tag) return a;
        }
    }
    for (const Pending& p : pending_) {
        if (p.target == target && p.action->getTag() == tag) return p.action;
    }
    return nullptr;
}

unsigned ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    unsigned n = 0;
    if (Entry* e = find(target)) {
        for (Action* a : e->actions) n += a ? 1 : 0;
    }
    for (const Pending& p : pending_) n += p.target == target ? 1 : 0;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = true;
    // The target may have no entry yet, so the queued action carries the flag that its new entry
    // will take.
    for (Pending& p : pending_) {
        if (p.target == target) p.paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
    for (Pending& p : pending_) {
        if (p.target == target) p.paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Entry* e = find(target);
    return e && e->paused;
}

void ActionManager::retire(Action* action) {
    // Removed in the middle of its own step (a call-back in it stopped it or
    // removed its node): stop it so that the rest of that step does nothing.
    // Other actions are dropped as they stand.
    if (action == stepping_) action->stop();
    action->release();
}

void ActionManager::collect() {
    // Nodes are released only after the list and the map agree again: a last release can run a
    // destructor that calls back into this manager.
    std::vector<Node*> released;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry* e = *it;
        e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
        if (e->actions.empty()) {
            byTarget_.erase(e->target);
            released.push_back(e->target);
            delete e;
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    for (Node* t : released) t->release();
}

void ActionManager::update(float dt) {
    updating_ = true;
    // While updating_ is set, addAction() queues and the removals skip collect(), so neither
    // vector grows or shrinks and the indices and e stay valid.
    for (std::size_t ei = 0; ei < entries_.size(); ++ei) {
        Entry* e = entries_[ei];
        if (e->paused) continue;
        for (std::size_t i = 0; i < e->actions.size(); ++i) {
            Action* a = e->actions[i];
            if (!a) continue;
            // Keep it alive through its own step (it may stop itself).
            a->retain();
            stepping_ = a;
            a->step(dt);
            stepping_ = nullptr;
            // If the step removed its own action, the slot is already null and the manager's
            // reference already released; releasing it here again would be one too many.
            if (e->actions[i] == a && a->isDone()) {
                a->stop();
                e->actions[i] = nullptr;
                a->release();
            }
            a->release();
            // A call-back may have paused this target: its later actions then miss this tick and
            // wait until it is resumed.
            if (e->paused) break;
        }
    }
    updating_ = false;
    collect();
    // Actions run during this tick start now and take their first step on
    // the next one.
    std::vector<Pending> pending;
    pending.swap(pending_);
    for (const Pending& p : pending) {
        addAction(p.action, p.target, p.paused);
        // addAction() has taken its own references by now. Dropping the queue's references before
        // it could free the objects.
        p.action->release();
        p.target->release();
    }
}

}  // namespace eng
