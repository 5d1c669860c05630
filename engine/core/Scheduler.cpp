/*
 * Keeps one entry per target, holding its interval timers and at most one per-frame update, and
 * calls them from update(). Entries sit in a list for order and in a map for lookup, and both must
 * change together. Removal only sets flags; collect() erases what is flagged, at once when idle or
 * else at the end of the running update, so call-backs may unschedule anything while the walks go
 * on. Timers added during the walks are marked fresh and sit out that pass.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/ActionManager.h"

namespace eng {

namespace {
// Tolerance for "has the interval passed": fixed steps of 1/60 s summed in
// double precision land within a few ulps of the true value.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() { unscheduleAll(); }

Scheduler::TargetEntry* Scheduler::find(const Ref* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

// The target is retained once per entry, not per timer, and collect() gives that reference back.
// `paused` counts only when the entry is new; an existing one keeps its state.
Scheduler::TargetEntry& Scheduler::entryFor(Ref* target, bool paused) {
    if (TargetEntry* e = find(target)) return *e;
    auto* e = new TargetEntry{target, {}, paused};
    target->retain();
    entries_.push_back(e);
    byTarget_[target] = e;
    return *e;
}

void Scheduler::schedule(SEL_Schedule selector, Ref* target, float interval, unsigned repeat, float delay,
                         bool paused) {
    if (!selector || !target) return;
    TargetEntry& e = entryFor(target, paused);
    // Timers flagged as removed are passed over, so a selector unscheduled and scheduled again
    // within one update gets a new timer with its own count.
    for (Timer& t : e.timers) {
        if (t.selector == selector && !t.removed) {
            t.interval = interval;  // already scheduled: only the interval changes
            return;
        }
    }
    Timer t;
    t.selector = selector;
    t.interval = interval > 0 ? interval : 0.0;
    t.delay = delay > 0 ? delay : 0.0;
    t.repeat = repeat;
    t.delayDone = delay <= 0;
    t.fresh = updating_;
    e.timers.push_back(t);
}

void Scheduler::unschedule(SEL_Schedule selector, Ref* target) {
    TargetEntry* e = find(target);
    if (!e) return;
    for (Timer& t : e->timers) {
        if (t.selector == selector) t.removed = true;
    }
    if (!updating_) collect();
}

bool Scheduler::isScheduled(SEL_Schedule selector, const Ref* target) const {
    TargetEntry* e = find(target);
    if (!e) return false;
    return std::any_of(e->timers.begin(), e->timers.end(),
                       [&](const Timer& t) { return t.selector == selector && !t.removed; });
}

void Scheduler::scheduleUpdate(Ref* target, SEL_Schedule updateSelector, int priority, bool paused) {
    if (!target || !updateSelector) return;
    TargetEntry& e = entryFor(target, paused);
    // An update that is still active keeps its priority and its place in the order.
    if (e.hasUpdate && !e.updateRemoved) return;
    e.hasUpdate = true;
    e.updateRemoved = false;
    e.updateFresh = updating_;
    e.updateSelector = updateSelector;
    e.updatePriority = priority;
    e.updateOrder = nextUpdateOrder_++;
}

void Scheduler::unscheduleUpdate(Ref* target) {
    TargetEntry* e = find(target);
    if (!e || !e->hasUpdate) return;
    e->updateRemoved = true;
    if (!updating_) collect();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    TargetEntry* e = find(target);
    if (!e) return;
    for (Timer& t : e->timers) t.removed = true;
    if (e->hasUpdate) e->updateRemoved = true;
    if (!updating_) collect();
}

void Scheduler::unscheduleAll() {
    for (TargetEntry* e : entries_) {
        for (Timer& t : e->timers) t.removed = true;
        if (e->hasUpdate) e->updateRemoved = true;
    }
    if (!updating_) collect();
}

void Scheduler::pauseTarget(Ref* target) {
    if (TargetEntry* e = find(target)) e->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    if (TargetEntry* e = find(target)) e->paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    TargetEntry* e = find(target);
    return e && e->paused;
}

// Must not run while update() walks the entries, since it erases timers and deletes entries that
// those loops still point to.
void Scheduler::collect() {
    std::vector<TargetEntry*> gone;
    for (auto it = entries_.begin(); it != entries_.end();) {
        TargetEntry* e = *it;
        e->timers.erase(std::remove_if(e->timers.begin(), e->timers.end(), [](const Timer& t) { return t.removed; }),
                        e->timers.end());
        if (e->hasUpdate && e->updateRemoved) {
            e->hasUpdate = false;
            e->updateRemoved = false;
        }
        if (e->timers.empty() && !e->hasUpdate) {
            byTarget_.erase(e->target);
            gone.push_back(e);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    // Release after the bookkeeping: a target's destructor may call back.
    for (TargetEntry* e : gone) {
        Ref* target = e->target;
        delete e;
        target->release();
    }
}

void Scheduler::update(double dtIn) {
    double dt = dtIn * timeScale_;
    // Runs before updating_ is set, so a timer scheduled by an action is not fresh and already
    // counts in the pass below.
    if (actions_) actions_->update(static_cast<float>(dt));

    updating_ = true;
    // Per-frame updates, by priority then registration.
    std::vector<TargetEntry*> updates;
    // Collected into a separate list because call-backs may grow entries_. The pointers stay
    // valid, as no entry is deleted while updating_ is set.
    for (TargetEntry* e : entries_) {
        if (e->hasUpdate && !e->updateRemoved && !e->updateFresh) updates.push_back(e);
    }
    std::stable_sort(updates.begin(), updates.end(), [](const TargetEntry* a, const TargetEntry* b) {
        if (a->updatePriority != b->updatePriority) return a->updatePriority < b->updatePriority;
        return a->updateOrder < b->updateOrder;
    });
    for (TargetEntry* e : updates) {
        // Checked again at call time: an update that ran earlier in this loop may have paused or
        // unscheduled this one.
        if (e->paused || e->updateRemoved || !e->hasUpdate) continue;
        (e->target->*(e->updateSelector))(static_cast<float>(dt));
    }

    // Interval timers. Index walks: call-backs may add targets and timers
    // (they carry `fresh` and wait for the next frame).
    std::size_t targetCount = entries_.size();
    for (std::size_t ti = 0; ti < targetCount; ++ti) {
        TargetEntry* e = entries_[ti];
        for (std::size_t i = 0; i < e->timers.size(); ++i) {
            // Tested for each timer, so a call-back that pauses its own target also holds back the
            // target's remaining timers, whose elapsed time stays as it is.
            if (e->paused) break;
            if (e->timers[i].removed || e->timers[i].fresh) continue;
            e->timers[i].elapsed += dt;
            // Copy out what the call needs: the vector may grow during it.
            Timer& t = e->timers[i];
            // The first call of a delayed timer waits for the delay alone, not delay plus
            // interval, and receives the whole time waited. Any lateness counts towards the first
            // interval.
            if (!t.delayDone) {
                if (t.elapsed + kTimeEpsilon < t.delay) continue;
                t.delayDone = true;
                double late = t.elapsed - t.delay;
                double passed = t.elapsed;
                t.elapsed = late > kTimeEpsilon ? late : 0.0;
                ++t.timesRun;
                // The first call is counted too, so a repeat of 2 gives three calls: timesRun
                // reaches 3 before it exceeds 2.
                bool last = t.repeat != REPEAT_FOREVER && t.timesRun > t.repeat;
                if (last) t.removed = true;
                SEL_Schedule sel = t.selector;
                (e->target->*sel)(static_cast<float>(passed));
                continue;
            }
            if (t.elapsed + kTimeEpsilon < t.interval) continue;
            double passed = t.elapsed;
            // At most one call per frame, with the rest carried over: an interval of 0.5 stepped
            // by 0.2 fires at 0.6, passes 0.5 and keeps 0.1. An interval of 0 fires every frame
            // and passes the frame's time.
            double left = t.interval > 0 ? t.elapsed - t.interval : 0.0;
            t.elapsed = left > kTimeEpsilon ? left : 0.0;
            ++t.timesRun;
            bool last = t.repeat != REPEAT_FOREVER && t.timesRun > t.repeat;
            // Flagged before the call, so the selector can schedule itself again from inside and
            // get a new timer.
            if (last) t.removed = true;
            SEL_Schedule sel = t.selector;
            (e->target->*sel)(static_cast<float>(t.interval > 0 ? t.interval : passed));
        }
    }
    updating_ = false;
    for (TargetEntry* e : entries_) {
        e->updateFresh = false;
        for (Timer& t : e->timers) t.fresh = false;
    }
    collect();
}

}  // namespace eng
