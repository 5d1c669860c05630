#pragma once
// The game's numbered events. Listeners are called in registration order;
// targets are not retained, so every listener removes its registrations
// before it dies.

#include <cstddef>
#include <vector>

#include "services/events/EventStruct.h"

// One handler of a listener's table (see addEventListeners).
struct EventBinding {
    EDataSaveType type;
    eng::SEL_CallFunc handler;
};

class ComEventDispacher {
public:
    static ComEventDispacher* getInstance();

    // Does nothing when the same (target, type, handler) is already registered.
    void addEventListener(eng::Ref* target, EDataSaveType type, eng::SEL_CallFunc handler);
    // Removes the first matching registration, keeping the order of the rest.
    void removeEventListener(eng::Ref* target, EDataSaveType type, eng::SEL_CallFunc handler);
    // A screen's whole table of handlers, registered and removed together.
    void addEventListeners(eng::Ref* target, const std::vector<EventBinding>& bindings);
    void removeEventListeners(eng::Ref* target, const std::vector<EventBinding>& bindings);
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
