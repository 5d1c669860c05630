#pragma once
// The back and menu keys and the accelerometer. Every registered handler
// gets each event, in registration order; changes during a dispatch take
// effect after it.

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"

namespace eng {

// Handlers of one kind of event, with registration changes during a
// dispatch held back until it is over. Handlers that are engine objects are
// retained while registered.
template <typename Delegate>
class DelegateList {
public:
    DelegateList() = default;
    DelegateList(const DelegateList&) = delete;
    DelegateList& operator=(const DelegateList&) = delete;
    ~DelegateList() { clear(); }

    void add(Delegate* d);
    void remove(Delegate* d);
    template <typename Call>
    void dispatch(Call call);
    void clear();
    std::size_t count() const { return delegates_.size(); }

private:
    void insert(Delegate* d);
    void erase(Delegate* d);
    std::vector<Delegate*> delegates_;
    std::vector<std::pair<bool, Delegate*>> pending_;
    bool dispatching_ = false;
};

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
    // Space on a keyboard: skips what can be skipped (the intro video).
    virtual void keySkipClicked() {}
};

enum class KeypadKey { Back, Menu, Skip };

class KeypadDispatcher {
public:
    void addDelegate(KeypadDelegate* delegate) { list_.add(delegate); }
    void removeDelegate(KeypadDelegate* delegate) { list_.remove(delegate); }
    void dispatch(KeypadKey key);
    void clear() { list_.clear(); }
    std::size_t count() const { return list_.count(); }

private:
    DelegateList<KeypadDelegate> list_;
};

// One sample, in g (1 g = gravity), plus its time in seconds.
struct Acceleration {
    double x = 0, y = 0, z = 0;
    double timestamp = 0;
};

class AccelerometerDelegate {
public:
    virtual ~AccelerometerDelegate() = default;
    virtual void didAccelerate(const Acceleration& acceleration) = 0;
};

class Accelerometer {
public:
    void addDelegate(AccelerometerDelegate* delegate) { list_.add(delegate); }
    void removeDelegate(AccelerometerDelegate* delegate) { list_.remove(delegate); }
    void dispatch(const Acceleration& sample);
    void clear() { list_.clear(); }
    void setInterval(double seconds) { interval_ = seconds; }
    double getInterval() const { return interval_; }
    std::size_t count() const { return list_.count(); }

private:
    DelegateList<AccelerometerDelegate> list_;
    double interval_ = 1.0 / 60;
};

// The desktop's extras: the mouse wheel over a point and the arrow and page
// keys. Screens that scroll or zoom listen; the others never hear of them.
// Tab and Shift+Tab move a menu's focus, Enter presses the focused button.
enum class NavigationKey { Left, Right, Up, Down, PageUp, PageDown, Tab, BackTab, Enter };

class DesktopInputDelegate {
public:
    virtual ~DesktopInputDelegate() = default;
    // `steps` > 0 when the wheel turns away from the user; `at` in design points.
    virtual void wheelScrolled(const Vec2& /*at*/, float /*steps*/) {}
    virtual void navigationKeyPressed(NavigationKey /*key*/) {}
};

class DesktopInput {
public:
    void addDelegate(DesktopInputDelegate* delegate) { list_.add(delegate); }
    void removeDelegate(DesktopInputDelegate* delegate) { list_.remove(delegate); }
    void dispatchWheel(const Vec2& at, float steps);
    void dispatchKey(NavigationKey key);
    void clear() { list_.clear(); }
    std::size_t count() const { return list_.count(); }

private:
    DelegateList<DesktopInputDelegate> list_;
};

// Who answers the keyboard first: the screen or dialog opened last that
// asked for it (a dialog over a screen, a screen with its menus). Its scope
// sees Escape and the navigation keys before anybody else; what it leaves
// goes on to the back key's and the desktop's handlers as before.
class KeyFocusScope {
public:
    virtual ~KeyFocusScope() = default;
    // Arrows, page keys, Tab and Enter; true when the scope used the key.
    virtual bool focusKey(NavigationKey key) = 0;
    // Escape (the back key); true when the scope answered it.
    virtual bool cancelKey() = 0;
};

class KeyFocusStack {
public:
    void push(KeyFocusScope* scope);
    // Wherever it stands: scopes do not always leave in the order they came.
    void remove(KeyFocusScope* scope);
    KeyFocusScope* top() const { return scopes_.empty() ? nullptr : scopes_.back(); }
    void clear() { scopes_.clear(); }
    std::size_t count() const { return scopes_.size(); }

private:
    std::vector<KeyFocusScope*> scopes_;
};

}  // namespace eng
