/*
 * Delivers key, accelerometer and desktop input to registered handlers, and keeps the stack of
 * keyboard focus scopes. The dispatchers each wrap a DelegateList, which walks a retained snapshot
 * and queues adds and removes until the walk ends. The focus stack is separate: it holds plain
 * pointers and calls nobody itself.
 */
#include "engine/core/Input.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace eng {

namespace {
template <typename D>
void retainIfRef(D* d) {
    // The cast crosses from the delegate interface to Ref. Where it gives null nothing is held, so
    // such a handler must unregister before it dies.
    if (auto* r = dynamic_cast<Ref*>(d)) r->retain();
}
template <typename D>
void releaseIfRef(D* d) {
    if (auto* r = dynamic_cast<Ref*>(d)) r->release();
}
}  // namespace

template <typename D>
void DelegateList<D>::insert(D* d) {
    // A duplicate takes no second reference, as erase() gives back just one.
    if (std::find(delegates_.begin(), delegates_.end(), d) != delegates_.end()) return;
    retainIfRef(d);
    delegates_.push_back(d);
}

template <typename D>
void DelegateList<D>::erase(D* d) {
    auto it = std::find(delegates_.begin(), delegates_.end(), d);
    if (it == delegates_.end()) return;
    // Unlisted before the release, which may destroy the handler.
    delegates_.erase(it);
    releaseIfRef(d);
}

template <typename D>
void DelegateList<D>::add(D* d) {
    if (!d) return;
    if (dispatching_) {
        retainIfRef(d);  // held by the pending entry
        pending_.emplace_back(true, d);
    } else {
        insert(d);
    }
}

template <typename D>
void DelegateList<D>::remove(D* d) {
    if (dispatching_) {
        pending_.emplace_back(false, d);
    } else {
        erase(d);
    }
}

template <typename D>
template <typename Call>
void DelegateList<D>::dispatch(Call call) {
    // An event raised on this list from inside a handler is dropped.
    if (dispatching_) return;
    dispatching_ = true;
    std::vector<D*> snapshot = delegates_;
    for (D* d : snapshot) retainIfRef(d);
    for (D* d : snapshot) call(d);
    // Cleared, and the queue swapped out, before the changes run, so that calls made by a dying
    // handler act on the list directly.
    dispatching_ = false;
    std::vector<std::pair<bool, D*>> changes;
    changes.swap(pending_);
    for (auto& [add, d] : changes) {
        if (add) {
            // The list takes its own reference before the pending entry's is dropped.
            insert(d);
            releaseIfRef(d);
        } else {
            erase(d);
        }
    }
    // Released last, so that no handler in the snapshot dies while the queued changes are applied.
    for (D* d : snapshot) releaseIfRef(d);
}

template <typename D>
void DelegateList<D>::clear() {
    std::vector<D*> old;
    old.swap(delegates_);
    for (D* d : old) releaseIfRef(d);
    for (auto& [add, d] : pending_) {
        if (add) releaseIfRef(d);
    }
    pending_.clear();
}

// The template bodies live in this file, so a new delegate type needs its own line here.
template class DelegateList<KeypadDelegate>;
template class DelegateList<AccelerometerDelegate>;
template class DelegateList<DesktopInputDelegate>;

void KeypadDispatcher::dispatch(KeypadKey key) {
    list_.dispatch([key](KeypadDelegate* d) {
        if (key == KeypadKey::Back) {
            d->keyBackClicked();
        } else if (key == KeypadKey::Menu) {
            d->keyMenuClicked();
        } else {
            d->keySkipClicked();
        }
    });
}

void Accelerometer::dispatch(const Acceleration& sample) {
    list_.dispatch([&sample](AccelerometerDelegate* d) { d->didAccelerate(sample); });
}

void DesktopInput::dispatchWheel(const Vec2& at, float steps) {
    list_.dispatch([&at, steps](DesktopInputDelegate* d) { d->wheelScrolled(at, steps); });
}

void DesktopInput::dispatchKey(NavigationKey key) {
    list_.dispatch([key](DesktopInputDelegate* d) { d->navigationKeyPressed(key); });
}

void KeyFocusStack::push(KeyFocusScope* scope) {
    // Pushing a scope already on the stack moves it to the top instead of listing it twice.
    remove(scope);
    scopes_.push_back(scope);
}

void KeyFocusStack::remove(KeyFocusScope* scope) {
    scopes_.erase(std::remove(scopes_.begin(), scopes_.end(), scope), scopes_.end());
}

}  // namespace eng
