/*
 * Implements the reference counts and the stack of pools that defer releases. Autoreleasing queues
 * the object in the innermost pool without touching its count; draining then does one release per
 * entry, so an object queued twice is released twice.
 */
#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace eng {

Ref::~Ref() = default;

void Ref::retain() { ++refCount_; }

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

namespace {
std::vector<AutoreleasePool*>& poolStack() {
    static std::vector<AutoreleasePool*> stack;
    return stack;
}
}  // namespace

AutoreleasePool::AutoreleasePool() { poolStack().push_back(this); }

AutoreleasePool::~AutoreleasePool() {
    drain();
    auto& stack = poolStack();
    // Erasing by value instead of popping the top allows pools to be destroyed in any order.
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

void AutoreleasePool::add(Ref* object) { pending_.push_back(object); }

void AutoreleasePool::drain() {
    // Releasing may autorelease more objects into this pool: loop until empty.
    while (!pending_.empty()) {
        std::vector<Ref*> batch;
        // The swap lets a release append to the pending list without disturbing the loop over this
        // batch.
        batch.swap(pending_);
        for (Ref* object : batch) object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(pending_.begin(), pending_.end(), object) != pending_.end();
}

AutoreleasePool& AutoreleasePool::current() {
    auto& stack = poolStack();
    if (stack.empty()) {
        // The constructor pushes the new pool onto the stack, which is how the return below finds
        // it.
        static AutoreleasePool* processPool = new AutoreleasePool();  // lives until exit
        (void)processPool;
    }
    return *stack.back();
}

}  // namespace eng
