/*
 * Keeps one process-wide list of registrations and calls the handlers whose event type matches,
 * one after another, before the dispatch returns to its caller. EventSubscription sits on top of
 * it: it passes its bindings to that list and remembers them, so that cancelling, destroying or
 * overwriting the object withdraws those same bindings.
 */
#include "services/events/ComEventDispacher.h"

#include <algorithm>

ComEventDispacher* ComEventDispacher::getInstance() {
    // Left on the heap so that an EventSubscription torn down during static destruction can still
    // unregister here.
    static ComEventDispacher* instance = new ComEventDispacher();  // never destroyed
    return instance;
}

namespace {
bool same(const EventStruct& e, eng::Ref* target, EDataSaveType type, eng::SEL_CallFunc handler) {
    return e.target == target && e.type == type && e.handler == handler;
}
}  // namespace

void ComEventDispacher::addEventListener(eng::Ref* target, EDataSaveType type, eng::SEL_CallFunc handler) {
    for (const EventStruct& e : events_)
        if (same(e, target, type, handler)) return;
    events_.push_back(EventStruct{type, handler, target});
}

void ComEventDispacher::removeEventListener(eng::Ref* target, EDataSaveType type, eng::SEL_CallFunc handler) {
    auto it = std::find_if(events_.begin(), events_.end(),
                           [&](const EventStruct& e) { return same(e, target, type, handler); });
    if (it != events_.end()) events_.erase(it);
}


void ComEventDispacher::dispachEvent(EDataSaveType type) {
    // By index over the live list, its length read again at every step.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        // A copy: the handler may add listeners and move the list's storage.
        const EventStruct e = events_[i];
        if (e.type == type && e.target && e.handler) (e.target->*e.handler)();
    }
}

EventSubscription::EventSubscription(eng::Ref* listener, std::vector<EventBinding> bindings) : listener_(listener) {
    for (const EventBinding& b : bindings) add(b.type, b.handler);
}

EventSubscription::EventSubscription(EventSubscription&& other) noexcept
    : listener_(other.listener_), bindings_(std::move(other.bindings_)) {
    // The dispatcher knows the listener, not the subscription, so a move leaves the registrations
    // alone; emptying the source keeps its destructor from removing them.
    other.bindings_.clear();
}

EventSubscription& EventSubscription::operator=(EventSubscription&& other) noexcept {
    if (this != &other) {
        // The old bindings were registered under the old listener_, so they must go before it is
        // overwritten. Without the self check this would drop the object's own registrations.
        cancel();
        listener_ = other.listener_;
        bindings_ = std::move(other.bindings_);
        other.bindings_.clear();
    }
    return *this;
}

void EventSubscription::add(EDataSaveType type, eng::SEL_CallFunc handler) {
    if (!listener_) return;
    ComEventDispacher::getInstance()->addEventListener(listener_, type, handler);
    bindings_.push_back(EventBinding{type, handler});
}

void EventSubscription::cancel() {
    ComEventDispacher* events = ComEventDispacher::getInstance();
    for (const EventBinding& b : bindings_) events->removeEventListener(listener_, b.type, b.handler);
    // Emptied so that a later cancel, such as the destructor's, has nothing left to remove.
    bindings_.clear();
}
