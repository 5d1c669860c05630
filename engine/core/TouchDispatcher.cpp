/*
 * Walks each touch through a handler list sorted by priority and remembers in each handler which
 * touches it claimed, so later phases reach claimants only. The four public touch calls share one
 * dispatch routine. While it runs, dispatching_ freezes the list: additions, removals and priority
 * changes queue in pending_ and are replayed in the order they were asked for. References to
 * engine objects are taken separately for a registration, for a queued addition and for the
 * running dispatch, and each is given back on its own.
 */
#include "engine/core/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/core/Touch.h"

namespace eng {

TouchDispatcher::~TouchDispatcher() {
    for (Handler& h : handlers_) releaseDelegate(h.delegate);
    // Of the queued changes only additions took a reference; removals and priority changes hold a
    // bare pointer.
    for (Change& c : pending_) {
        if (c.add) releaseDelegate(c.delegate);
    }
}

void TouchDispatcher::retainDelegate(TouchDelegate* d) {
    // A delegate need not be a Ref. One that is not gets no lifetime help here, so its owner must
    // keep it alive while it is registered.
    if (auto* r = dynamic_cast<Ref*>(d)) r->retain();
}

void TouchDispatcher::releaseDelegate(TouchDelegate* d) {
    if (auto* r = dynamic_cast<Ref*>(d)) r->release();
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    return std::any_of(handlers_.begin(), handlers_.end(), [&](const Handler& h) { return h.delegate == delegate; });
}

void TouchDispatcher::insertSorted(Handler handler) {
    // The registration number breaks ties. If the list holds (priority 0, order 0) and (5, order
    // 2), a handler of order 1 moved to priority 5 lands between them, not at the end.
    auto it = std::upper_bound(handlers_.begin(), handlers_.end(), handler, [](const Handler& a, const Handler& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        return a.order < b.order;
    });
    handlers_.insert(it, std::move(handler));
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate) return;
    if (dispatching_) {
        // Retained at once, because the caller may drop its own reference before the dispatch is
        // over. Duplicates are not checked here but when the change is replayed.
        retainDelegate(delegate);
        pending_.push_back(Change{true, delegate, priority, swallowsTouches, false});
        return;
    }
    if (isRegistered(delegate)) return;
    retainDelegate(delegate);
    insertSorted(Handler{delegate, priority, swallowsTouches, nextOrder_++, {}});
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    if (dispatching_) {
        pending_.push_back(Change{false, delegate, 0, false, false});
        return;
    }
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
        if (it->delegate == delegate) {
            handlers_.erase(it);
            releaseDelegate(delegate);
            return;
        }
    }
}

void TouchDispatcher::removeAllDelegates() {
    if (dispatching_) {
        pending_.push_back(Change{false, nullptr, 0, false, true});
        return;
    }
    // The list is emptied before the first release, so a delegate destroyed by it no longer
    // appears as registered.
    std::vector<Handler> old;
    old.swap(handlers_);
    for (Handler& h : old) releaseDelegate(h.delegate);
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    if (dispatching_) {
        pending_.push_back(Change{false, delegate, priority, false, false, true});
        return;
    }
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
        if (it->delegate == delegate) {
            if (it->priority == priority) return;
            // The copy carries the claimed touches and the registration number along, so a finger
            // already down stays with its handler. The registration's reference moves too, hence
            // no retain or release.
            Handler h = *it;
            h.priority = priority;
            handlers_.erase(it);
            insertSorted(std::move(h));
            return;
        }
    }
}

void TouchDispatcher::applyPending() {
    std::vector<Change> changes;
    changes.swap(pending_);
    for (Change& c : changes) {
        if (c.all) {
            removeAllDelegates();
        } else if (c.reprioritize) {
            setPriority(c.priority, c.delegate);
        } else if (c.add) {
            // This takes a reference of its own if the delegate is new and none if it is already
            // registered. Either way the queued one is surplus afterwards.
            addTargetedDelegate(c.delegate, c.priority, c.swallows);
            releaseDelegate(c.delegate);  // the pending entry's reference
        } else {
            removeDelegate(c.delegate);
        }
    }
}

void TouchDispatcher::touchesBegan(const std::vector<Touch*>& touches) { dispatch(touches, Phase::Began); }
void TouchDispatcher::touchesMoved(const std::vector<Touch*>& touches) { dispatch(touches, Phase::Moved); }
void TouchDispatcher::touchesEnded(const std::vector<Touch*>& touches) { dispatch(touches, Phase::Ended); }
void TouchDispatcher::touchesCancelled(const std::vector<Touch*>& touches) { dispatch(touches, Phase::Cancelled); }

void TouchDispatcher::dispatch(const std::vector<Touch*>& touches, Phase phase) {
    // A touch call made from inside a callback also ends here, and its touches are not delivered.
    if (!enabled_ || dispatching_) return;
    dispatching_ = true;
    // The list does not change during the dispatch (changes wait in
    // pending_), so indices stay valid; keep delegates alive meanwhile.
    for (Handler& h : handlers_) retainDelegate(h.delegate);
    for (Touch* touch : touches) {
        if (!touch) continue;
        for (Handler& h : handlers_) {
            bool handled = false;
            if (phase == Phase::Began) {
                if (h.delegate->touchBegan(touch)) {
                    h.claimed.insert(touch);
                    handled = true;
                }
            } else if (h.claimed.count(touch)) {
                handled = true;
                switch (phase) {
                    case Phase::Moved: h.delegate->touchMoved(touch); break;
                    case Phase::Ended:
                        // Claims are keyed by the touch's address. A claim left behind would make
                        // a later touch at the same address look claimed.
                        h.claimed.erase(touch);
                        h.delegate->touchEnded(touch);
                        break;
                    case Phase::Cancelled:
                        h.claimed.erase(touch);
                        h.delegate->touchCancelled(touch);
                        break;
                    case Phase::Began: break;
                }
            }
            // If a swallowing handler at priority 0 claims a touch, one at 10 never sees it begin,
            // has no claim and so gets no moves either.
            if (handled && h.swallows) break;
        }
    }
    // The delegates are noted before the queued changes run, since those may drop handlers whose
    // extra reference must still be given back.
    std::vector<TouchDelegate*> held;
    for (Handler& h : handlers_) held.push_back(h.delegate);
    // Must be cleared first, or the replayed calls would queue themselves again.
    dispatching_ = false;
    applyPending();
    for (TouchDelegate* d : held) releaseDelegate(d);
}

}  // namespace eng
