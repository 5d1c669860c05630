/*
 * Keeps an ordered vector of counted pointers in which each slot owns one reference, so an object
 * added twice is retained twice. Ways in retain before storing, and ways out unlink the slot
 * before releasing, because a release can run a destructor that reaches back into the array. The
 * factories return arrays already queued for a deferred release.
 */
#include "engine/base/Array.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/Log.h"

namespace eng {

Array* Array::create() {
    auto* a = new Array();
    a->autorelease();
    return a;
}

Array* Array::createWithCapacity(std::size_t capacity) {
    Array* a = create();
    a->items_.reserve(capacity);
    return a;
}

Array* Array::createWithArray(const Array* other) {
    Array* a = create();
    a->addObjectsFromArray(other);
    return a;
}

Array::~Array() { removeAllObjects(); }

Ref* Array::objectAtIndex(std::size_t index) const {
    if (index >= items_.size()) {
        log("Array: index %zu out of range (count %zu)", index, items_.size());
        return nullptr;
    }
    return items_[index];
}

Ref* Array::randomObject() const {
    if (items_.empty()) return nullptr;
    return items_[static_cast<std::size_t>(std::rand()) % items_.size()];
}

bool Array::containsObject(const Ref* object) const { return indexOfObject(object) != npos; }

// Compares addresses, not contents, so two separate objects with equal text are different entries.
std::size_t Array::indexOfObject(const Ref* object) const {
    auto it = std::find(items_.begin(), items_.end(), object);
    return it == items_.end() ? npos : static_cast<std::size_t>(it - items_.begin());
}

void Array::addObject(Ref* object) {
    if (!object) return;
    object->retain();
    items_.push_back(object);
}

void Array::insertObject(Ref* object, std::size_t index) {
    if (!object) return;
    // An index past the end becomes an append: with 3 items, index 10 turns into 3.
    if (index > items_.size()) index = items_.size();
    object->retain();
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), object);
}

void Array::addObjectsFromArray(const Array* other) {
    if (!other) return;
    // Copy first: other may be this array.
    std::vector<Ref*> copy = other->items_;
    for (Ref* r : copy) addObject(r);
}

void Array::removeObject(Ref* object) {
    std::size_t i = indexOfObject(object);
    if (i != npos) removeObjectAtIndex(i);
}

void Array::removeObjectAtIndex(std::size_t index) {
    if (index >= items_.size()) return;
    Ref* r = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    r->release();
}

void Array::removeLastObject() {
    if (!items_.empty()) removeObjectAtIndex(items_.size() - 1);
}

void Array::removeAllObjects() {
    std::vector<Ref*> old;
    // The swap empties the member before the first release, so a destructor that looks at this
    // array never meets a half-released list.
    old.swap(items_);
    for (Ref* r : old) r->release();
}

void Array::exchangeObjectAtIndex(std::size_t a, std::size_t b) {
    // No counts change, since both references stay in the array.
    if (a < items_.size() && b < items_.size()) std::swap(items_[a], items_[b]);
}

void Array::replaceObjectAtIndex(std::size_t index, Ref* object) {
    if (index >= items_.size() || !object) return;
    // Retaining first keeps an object alive when it replaces itself: its count goes 1, 2, 1 and
    // never touches 0.
    object->retain();
    Ref* old = items_[index];
    items_[index] = object;
    old->release();
}

}  // namespace eng
