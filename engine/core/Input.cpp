#include "engine/core/Input.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace eng {

namespace {
template <typename D>
void retainIfRef(D* d) {
    if (auto* r = dynamic_cast<Ref*>(d)) r->retain();
}
template <typename D>
void releaseIfRef(D* d) {
    if (auto* r = dynamic_cast<Ref*>(d)) r->release();
}

template <typename D>
void addTo(std::vector<D*>& list, D* d) {
    if (!d || std::find(list.begin(), list.end(), d) != list.end()) return;
    retainIfRef(d);
    list.push_back(d);
}

template <typename D>
void removeFrom(std::vector<D*>& list, D* d) {
    auto it = std::find(list.begin(), list.end(), d);
    if (it == list.end()) return;
    list.erase(it);
    releaseIfRef(d);
}

template <typename D>
void applyChanges(std::vector<D*>& list, std::vector<std::pair<bool, D*>>& pending) {
    std::vector<std::pair<bool, D*>> changes;
    changes.swap(pending);
    for (auto& [add, d] : changes) {
        if (add) {
            addTo(list, d);
            releaseIfRef(d);  // the pending entry's reference
        } else {
            removeFrom(list, d);
        }
    }
}

template <typename D, typename Call>
void dispatchTo(std::vector<D*>& list, std::vector<std::pair<bool, D*>>& pending, bool& dispatching, Call call) {
    if (dispatching) return;
    dispatching = true;
    std::vector<D*> snapshot = list;
    for (D* d : snapshot) retainIfRef(d);
    for (D* d : snapshot) call(d);
    dispatching = false;
    applyChanges(list, pending);
    for (D* d : snapshot) releaseIfRef(d);
}
}  // namespace

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate) return;
    if (dispatching_) {
        retainIfRef(delegate);
        pending_.emplace_back(true, delegate);
    } else {
        addTo(delegates_, delegate);
    }
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    if (dispatching_) {
        pending_.emplace_back(false, delegate);
    } else {
        removeFrom(delegates_, delegate);
    }
}

void KeypadDispatcher::dispatch(KeypadKey key) {
    dispatchTo(delegates_, pending_, dispatching_, [key](KeypadDelegate* d) {
        if (key == KeypadKey::Back) {
            d->keyBackClicked();
        } else {
            d->keyMenuClicked();
        }
    });
}

void KeypadDispatcher::clear() {
    std::vector<KeypadDelegate*> old;
    old.swap(delegates_);
    for (KeypadDelegate* d : old) releaseIfRef(d);
}

void Accelerometer::addDelegate(AccelerometerDelegate* delegate) {
    if (!delegate) return;
    if (dispatching_) {
        retainIfRef(delegate);
        pending_.emplace_back(true, delegate);
    } else {
        addTo(delegates_, delegate);
    }
}

void Accelerometer::removeDelegate(AccelerometerDelegate* delegate) {
    if (dispatching_) {
        pending_.emplace_back(false, delegate);
    } else {
        removeFrom(delegates_, delegate);
    }
}

void Accelerometer::dispatch(const Acceleration& sample) {
    dispatchTo(delegates_, pending_, dispatching_, [&sample](AccelerometerDelegate* d) { d->didAccelerate(sample); });
}

void Accelerometer::clear() {
    std::vector<AccelerometerDelegate*> old;
    old.swap(delegates_);
    for (AccelerometerDelegate* d : old) releaseIfRef(d);
}

}  // namespace eng
