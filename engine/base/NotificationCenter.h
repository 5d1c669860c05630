#pragma once
// Named notifications between screens. Observers are not retained: every
// observer removes itself before it dies.
//
// A post reaches the observers registered for the name at the moment of the
// post, in registration order; one removed during the post is skipped.
// Registering the same (target, name) twice keeps the first registration.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class NotificationCenter {
public:
    static NotificationCenter& getInstance();

    // `filter`, when set, limits the observer to posts of that object (or
    // posts without one); such an observer then receives the filter object
    // when the post carries none.
    void addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name, Ref* filter = nullptr);
    void removeObserver(Ref* target, const std::string& name);
    // Removes every registration of target; returns how many there were.
    int removeAllObservers(Ref* target);
    void postNotification(const std::string& name, Ref* object = nullptr);

    bool hasObserver(Ref* target, const std::string& name) const;
    std::size_t observerCount() const { return observers_.size(); }

private:
    NotificationCenter() = default;
    struct Observer {
        Ref* target;
        SEL_CallFuncO selector;
        std::string name;
        Ref* filter;
        std::uint64_t serial;  // unique per registration, for snapshots
    };
    std::vector<Observer> observers_;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace eng
