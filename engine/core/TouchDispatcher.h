#pragma once
// Targeted touch dispatch. Each touch goes to the handlers in priority order
// (lower first; equal priorities in registration order). A handler claims a
// touch by answering true in touchBegan and then gets its moves and its end;
// a claiming handler that swallows stops the touch from reaching the handlers
// after it. Registrations added or removed during a dispatch take effect when
// that dispatch is over. Handlers that are engine objects are retained while
// registered.

#include <cstdint>
#include <set>
#include <vector>

namespace eng {

class Touch;

class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    virtual bool touchBegan(Touch* touch) { (void)touch; return false; }
    virtual void touchMoved(Touch* touch) { (void)touch; }
    virtual void touchEnded(Touch* touch) { (void)touch; }
    virtual void touchCancelled(Touch* touch) { (void)touch; }
};

class TouchDispatcher {
public:
    TouchDispatcher() = default;
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Adding a handler that is already registered does nothing.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(int priority, TouchDelegate* delegate);
    bool isRegistered(const TouchDelegate* delegate) const;

    // While disabled, touches go nowhere.
    void setDispatchEvents(bool on) { enabled_ = on; }
    bool isDispatchEvents() const { return enabled_; }

    void touchesBegan(const std::vector<Touch*>& touches);
    void touchesMoved(const std::vector<Touch*>& touches);
    void touchesEnded(const std::vector<Touch*>& touches);
    void touchesCancelled(const std::vector<Touch*>& touches);

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Handler {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
        std::uint64_t order;
        std::set<const Touch*> claimed;
    };
    void dispatch(const std::vector<Touch*>& touches, Phase phase);
    void applyPending();
    void insertSorted(Handler handler);
    static void retainDelegate(TouchDelegate* d);
    static void releaseDelegate(TouchDelegate* d);

    struct Change {
        bool add;
        TouchDelegate* delegate;
        int priority;
        bool swallows;
        bool all;  // remove every handler
        bool reprioritize = false;
    };
    std::vector<Handler> handlers_;
    std::vector<Change> pending_;
    std::uint64_t nextOrder_ = 0;
    bool dispatching_ = false;
    bool enabled_ = true;
};

}  // namespace eng
