#pragma once
// Timers of engine objects. Each frame the scheduler runs, in this order:
// the action manager, the per-frame update of every node that asked for one
// (by priority, then registration), and the interval timers (by target
// registration, then selector registration). Timers added during a frame
// start counting on the next one. Elapsed time is kept in double precision
// so that sixty steps of 1/60 s make exactly one second.

#include <climits>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class ActionManager;

class Scheduler {
public:
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Scheduling a selector that is already scheduled only changes its
    // interval. The target is retained while it has timers.
    void schedule(SEL_Schedule selector, Ref* target, float interval, unsigned repeat, float delay, bool paused);
    void schedule(SEL_Schedule selector, Ref* target, float interval, bool paused) {
        schedule(selector, target, interval, REPEAT_FOREVER, 0, paused);
    }
    // Safe from inside the selector itself.
    void unschedule(SEL_Schedule selector, Ref* target);
    bool isScheduled(SEL_Schedule selector, const Ref* target) const;

    void scheduleUpdate(Ref* target, SEL_Schedule updateSelector, int priority, bool paused);
    void unscheduleUpdate(Ref* target);

    void unscheduleAllForTarget(Ref* target);  // timers and update
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Runs before everything else in update().
    void setActionManager(ActionManager* actions) { actions_ = actions; }

    void update(double dt);
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

private:
    struct Timer {
        SEL_Schedule selector = nullptr;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned repeat = 0;
        unsigned timesRun = 0;
        bool delayDone = true;
        bool removed = false;
        bool fresh = true;  // added during the running update
    };
    struct TargetEntry {
        Ref* target;
        std::vector<Timer> timers;
        bool paused = false;
        bool hasUpdate = false;
        bool updateRemoved = false;
        bool updateFresh = false;
        SEL_Schedule updateSelector = nullptr;
        int updatePriority = 0;
        std::uint64_t updateOrder = 0;
    };
    TargetEntry* find(const Ref* target) const;
    TargetEntry& entryFor(Ref* target, bool paused);
    void collect();

    ActionManager* actions_ = nullptr;
    std::vector<TargetEntry*> entries_;  // registration order
    std::unordered_map<const Ref*, TargetEntry*> byTarget_;
    std::uint64_t nextUpdateOrder_ = 0;
    bool updating_ = false;
    float timeScale_ = 1;
};

}  // namespace eng
