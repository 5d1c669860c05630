#pragma once
// One extra condition of the level in the top bar: its text and count, its
// countdown, the failure it reports (event 5) and the warning blink.

#include <string>

#include "data/GuanKa.h"
#include "engine/core/Node.h"
#include "services/events/ComEventDispacher.h"

class NormalFind;

namespace eng {
class LabelTTF;
class Sprite;
}

// Starting values of the two timed conditions, kept for their restarts.
extern int g_FindThingInSecondBase;
extern int g_FindRightTimesInSecondBase;
extern int g_FindRightTimesInSecondTimeBase;
extern float g_fontSize;

// The blinking danger marker of a condition in its warning range.
class FindThingsConditionLeftTimeEffect : public eng::Node {
public:
    static FindThingsConditionLeftTimeEffect* create();
    bool init() override;
    void blink();
    void beep();

private:
    eng::Sprite* marker = nullptr;
};

class FindThingsConditionTfView : public eng::Node {
public:
    static FindThingsConditionTfView* create(const FindCondition& condition, NormalFind* round);
    FindThingsConditionTfView(const FindCondition& condition, NormalFind* round);
    ~FindThingsConditionTfView() override;
    bool init() override;

    // The event this condition watches was reported (a find, a wrong tap,
    // an item used); `ok` tells which way it went.
    void check(bool ok);
    // One second of the round.
    void onSecond();
    // A contraband picture was missed (event 6).
    void onSecurityMiss();

    const std::string& getType() const { return type; }
    int getCount() const { return count; }
    int getSeconds() const { return seconds; }
    bool isFailed() const;
    bool isWarning() const;
    bool canPause() const;

private:
    void fail();
    void refresh();

    std::string type;
    int count = 0;
    int seconds = 0;
    NormalFind* round;
    bool failReported = false;
    eng::LabelTTF* textLabel = nullptr;
    eng::LabelTTF* countLabel = nullptr;
    eng::LabelTTF* tailLabel = nullptr;
    FindThingsConditionLeftTimeEffect* warning = nullptr;
    EventSubscription subscription;  // last: removed before the other members go
};
