/*
 * Runs a one-second countdown as a small state machine: play schedules updateTime, pause and stop
 * unschedule it, and STOPPED is final because play and pause both return on it. Each tick lowers
 * the time, redraws it, dispatches the second event and only then decides whether the round is
 * lost. A new clock is paused and counts only after play or a resume event.
 */
#include "View/FindCore/FindThingTimeViewNode.h"

#include "services/events/ComEventDispacher.h"
#include "services/events/NotificationNames.h"
#include "app/texts/TimeUtil.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"
#include "engine/widgets/LabelBMFont.h"
#include "player/UserData.h"

FindThingTimeViewNode* FindThingTimeViewNode::create(int seconds) {
    return eng::createChecked<FindThingTimeViewNode>(seconds);
}

FindThingTimeViewNode::FindThingTimeViewNode(int seconds) : left(seconds) {
    subscription = EventSubscription(this, {{EVENT_ROUND_RESUME, callfunc_selector(FindThingTimeViewNode::play)}});
}

FindThingTimeViewNode::~FindThingTimeViewNode() {
}

bool FindThingTimeViewNode::init() {
    if (!eng::Node::init()) return false;
    label = eng::LabelBMFont::create(TimeUtil::timeFormat(left), "fonts/time.fnt");
    if (label) {
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        label->setPosition(40, -10);
        label->setScale(1.3f);
        addChild(label);
    }
    return true;
}

void FindThingTimeViewNode::show() {
    if (label) label->setString(TimeUtil::timeFormat(left < 0 ? 0 : left));
}

void FindThingTimeViewNode::play() {
    // A clock that ran out (or was stopped at the end) stays stopped. One a
    // penalty took to 0 runs on, so that its next tick loses the round.
    if (state == STOPPED) return;
    state = RUNNING;
    schedule(schedule_selector(FindThingTimeViewNode::updateTime), 1.0f);
}

void FindThingTimeViewNode::pause() {
    if (state == STOPPED) return;
    state = PAUSED;
    unschedule(schedule_selector(FindThingTimeViewNode::updateTime));
}

void FindThingTimeViewNode::stop() {
    state = STOPPED;
    unschedule(schedule_selector(FindThingTimeViewNode::updateTime));
}

void FindThingTimeViewNode::addTime(int seconds) {
    left += seconds;
    // A penalty stops at 0 and does not end the round here: with 5 left, -8 gives 0, and the next
    // running tick reports the loss.
    if (left < 0) left = 0;
    show();
}

void FindThingTimeViewNode::updateTime(float) {
    if (state != RUNNING) return;
    left -= 1;
    // Tested after the decrement, so a normal countdown first gets here at 9. hintShown stays set
    // even if added time lifts the clock above 10 again.
    if (UserData::sharedUserData()->getAttrValue("TWOFINDITEM") != 1 && !hintShown && left < 10) {
        hintShown = true;
        eng::NotificationCenter::getInstance().postNotification(NOTIFY_JIHUODAOJU, eng::StringObject::create("ADDTIME"));
    }
    show();
    retain();  // a listener may end the round and take the screen down
    ComEventDispacher::getInstance()->dispachEvent(EVENT_ROUND_SECOND);
    // Both values are read again after the dispatch, because a listener may have added time or
    // stopped the clock; in either case no loss is sent.
    if (left < 1 && state != STOPPED) {
        left = 0;
        show();
        // Stopped before the loss is dispatched, so a resume event sent in answer to it cannot
        // restart the clock.
        stop();
        ComEventDispacher::getInstance()->dispachEvent(EVENT_ROUND_LOST);
    }
    release();
}
