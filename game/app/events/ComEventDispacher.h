#pragma once
// The game's numbered events. Listeners are called in registration order;
// targets are not retained, so every listener removes its registrations
// before it dies.

#include <cstddef>
#include <vector>

#include "app/events/EventStruct.h"

class ComEventDispacher {
public:
    static ComEventDispacher* getInstance();

    // Does nothing when the same (target, type, handler) is already registered.
    void addEventListener(eng::Ref* target, EDataSaveType type, eng::SEL_CallFunc handler);
    // Removes the first matching registration, keeping the order of the rest.
    void removeEventListener(eng::Ref* target, EDataSaveType type, eng::SEL_CallFunc handler);
    // Calls every listener of the type. The walk goes by index over the live
    // list: listeners added meanwhile are reached, and a removal at or before
    // the current place skips the entry that followed.
    void dispachEvent(EDataSaveType type);

    std::size_t size() const { return events_.size(); }
    const std::vector<EventStruct>& entries() const { return events_; }

private:
    ComEventDispacher() = default;
    std::vector<EventStruct> events_;
};
