#pragma once
// The game's numbered events. Listeners are called in registration order;
// targets are not retained, so a listener holds its registrations in an
// EventSubscription, which removes them when it goes.

#include <cstddef>
#include <vector>

#include "services/events/EventStruct.h"

// One handler of a listener's table.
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

// A listener's registrations, from when they are made until this object goes
// (or cancel()). A listener declares it as its last member, so that it is
// removed before any other member is destroyed.
class EventSubscription {
public:
    EventSubscription() = default;
    explicit EventSubscription(eng::Ref* listener, std::vector<EventBinding> bindings = {});
    ~EventSubscription() { cancel(); }
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;
    EventSubscription(EventSubscription&& other) noexcept;
    EventSubscription& operator=(EventSubscription&& other) noexcept;

    // Registers one more handler of the same listener.
    void add(EDataSaveType type, eng::SEL_CallFunc handler);
    // Removes every registration now.
    void cancel();
    bool active() const { return !bindings_.empty(); }

private:
    eng::Ref* listener_ = nullptr;
    std::vector<EventBinding> bindings_;
};
