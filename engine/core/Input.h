#pragma once
// The back and menu keys and the accelerometer. Every registered handler
// gets each event, in registration order; changes during a dispatch take
// effect after it.

#include <vector>

namespace eng {

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

enum class KeypadKey { Back, Menu };

class KeypadDispatcher {
public:
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void dispatch(KeypadKey key);
    void clear();
    std::size_t count() const { return delegates_.size(); }

private:
    std::vector<KeypadDelegate*> delegates_;
    std::vector<std::pair<bool, KeypadDelegate*>> pending_;
    bool dispatching_ = false;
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
    void addDelegate(AccelerometerDelegate* delegate);
    void removeDelegate(AccelerometerDelegate* delegate);
    void dispatch(const Acceleration& sample);
    void clear();
    void setInterval(double seconds) { interval_ = seconds; }
    double getInterval() const { return interval_; }
    std::size_t count() const { return delegates_.size(); }

private:
    std::vector<AccelerometerDelegate*> delegates_;
    std::vector<std::pair<bool, AccelerometerDelegate*>> pending_;
    bool dispatching_ = false;
    double interval_ = 1.0 / 60;
};

}  // namespace eng
