#pragma once
// Reference-counted base object of everything the engine hands around.
//
// Ownership rules: an object starts with one reference owned by whoever
// created it. `create()` factories call autorelease() before returning, so the
// caller owns nothing unless it retains; the pool releases it at the end of
// the frame. Containers (node children, Array, Dictionary) retain what they
// hold and release it when it leaves.

#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

class Node;
class Ref;

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

private:
    unsigned refCount_ = 1;
};

// Selectors: member functions of Ref subclasses called through a target.
// They compare equal when they name the same member function.
using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(Node*);
using SEL_CallFuncND = void (Ref::*)(Node*, void*);
using SEL_CallFuncO = void (Ref::*)(Ref*);
using SEL_MenuHandler = void (Ref::*)(Ref*);
using SEL_Schedule = void (Ref::*)(float);

#define callfunc_selector(M) static_cast<eng::SEL_CallFunc>(&M)
#define callfuncN_selector(M) static_cast<eng::SEL_CallFuncN>(&M)
#define callfuncND_selector(M) static_cast<eng::SEL_CallFuncND>(&M)
#define callfuncO_selector(M) static_cast<eng::SEL_CallFuncO>(&M)
#define menu_selector(M) static_cast<eng::SEL_MenuHandler>(&M)
#define schedule_selector(M) static_cast<eng::SEL_Schedule>(&M)

// Objects waiting for their deferred release. Pools stack; the director
// drains the outermost one after every frame.
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void add(Ref* object);
    void drain();  // releases every pending object once
    bool contains(const Ref* object) const;
    std::size_t size() const { return pending_.size(); }

    // The innermost pool; a default one exists for the whole process.
    static AutoreleasePool& current();

private:
    std::vector<Ref*> pending_;
};

// Retains in the constructor, releases in the destructor: for the few places
// that hold an engine object in a plain C++ member.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    explicit RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr& operator=(const RefPtr& o) { reset(o.p_); return *this; }
    ~RefPtr() { if (p_) p_->release(); }
    void reset(T* p = nullptr) {
        if (p) p->retain();
        if (p_) p_->release();
        p_ = p;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// The one way a static create() makes its object: built from `args`,
// initialised by its init(), deleted (null returned) when that fails,
// otherwise handed out autoreleased. A class whose constructor is not public
// names this its friend.
template <typename T, typename... Args>
T* createChecked(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    if (!object->init()) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace eng
