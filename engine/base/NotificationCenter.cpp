/*
 * Delivers named posts by calling member functions on registered targets, held in a vector in
 * registration order. Each registration carries its own serial, which lets a post work from a
 * snapshot while the observers it calls add or remove registrations.
 */
#include "engine/base/NotificationCenter.h"

#include <algorithm>

namespace eng {

NotificationCenter& NotificationCenter::getInstance() {
    static NotificationCenter instance;
    return instance;
}

bool NotificationCenter::hasObserver(Ref* target, const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(),
                       [&](const Observer& o) { return o.target == target && o.name == name; });
}

void NotificationCenter::addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name, Ref* filter) {
    // The selector and filter take no part in the duplicate test: a second registration for the
    // same target and name is dropped even if they differ.
    if (!target || !selector || hasObserver(target, name)) return;
    observers_.push_back(Observer{target, selector, name, filter, nextSerial_++});
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [&](const Observer& o) { return o.target == target && o.name == name; }),
                     observers_.end());
}

int NotificationCenter::removeAllObservers(Ref* target) {
    auto before = observers_.size();
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [&](const Observer& o) { return o.target == target; }),
                     observers_.end());
    return static_cast<int>(before - observers_.size());
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // Snapshot the matching registrations; before each call check that the
    // registration is still there (an earlier observer may have removed it).
    std::vector<Observer> snapshot;
    for (const Observer& o : observers_) {
        // A null on either side matches; an observer of this name is left out when both objects
        // are set and differ.
        if (o.name == name && (o.filter == nullptr || object == nullptr || o.filter == object)) {
            snapshot.push_back(o);
        }
    }
    for (const Observer& o : snapshot) {
        // Matching by serial rather than by target and name means an observer that was removed and
        // registered again during the post counts as new and waits for the next one. The scan runs
        // before each call because any call may change the list.
        bool live = std::any_of(observers_.begin(), observers_.end(),
                                [&](const Observer& cur) { return cur.serial == o.serial; });
        if (!live) continue;
        Ref* payload = object ? object : o.filter;
        (o.target->*o.selector)(payload);
    }
}

}  // namespace eng
