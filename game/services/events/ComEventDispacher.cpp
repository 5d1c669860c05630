#include "services/events/ComEventDispacher.h"

#include <algorithm>

ComEventDispacher* ComEventDispacher::getInstance() {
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

void ComEventDispacher::addEventListeners(eng::Ref* target, const std::vector<EventBinding>& bindings) {
    for (const EventBinding& b : bindings) addEventListener(target, b.type, b.handler);
}

void ComEventDispacher::removeEventListeners(eng::Ref* target, const std::vector<EventBinding>& bindings) {
    for (const EventBinding& b : bindings) removeEventListener(target, b.type, b.handler);
}

void ComEventDispacher::dispachEvent(EDataSaveType type) {
    // By index over the live list, its length read again at every step.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        // A copy: the handler may add listeners and move the list's storage.
        const EventStruct e = events_[i];
        if (e.type == type && e.target && e.handler) (e.target->*e.handler)();
    }
}
