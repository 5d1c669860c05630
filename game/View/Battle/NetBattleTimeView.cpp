/*
 * Runs a countdown on the engine's one-second scheduler and draws it as a narrowing bar. Building
 * the node starts the ticks, and each one moves two counters, the time left and the time since the
 * last find. checkLianji() uses the second for grading and clears it.
 */
#include "View/Battle/NetBattleTimeView.h"

#include "services/events/ComEventDispacher.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "player/UserData.h"
#include "round/FindRewards.h"

NetBattleTimeView* NetBattleTimeView::create() {
    return eng::createChecked<NetBattleTimeView>();
}

bool NetBattleTimeView::init() {
    if (!eng::Node::init()) return false;
    float width = eng::Director::getInstance()->getWinSize().width;
    barBackground = eng::Sprite::create("FindCore/Battle/timeBarBackGround.png");
    if (barBackground) {
        barBackground->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        float pictureWidth = barBackground->getContentSize().width;
        if (pictureWidth > 0) barBackground->setScaleX(width / pictureWidth);
        barBackground->setPosition(width / 2, 0);
        addChild(barBackground);
    }
    bar = eng::Sprite::create("FindCore/Battle/timeBar.png");
    if (bar) {
        bar->setAnchorPoint(eng::Vec2(0, 0));
        bar->setPosition(0, 0);
        addChild(bar);
    }
    running = true;
    schedule(schedule_selector(NetBattleTimeView::tick), 1.0f);
    return true;
}

void NetBattleTimeView::tick(float) {
    if (!running) return;
    --left;
    ++sinceFind;
    if (left > BAR_SECONDS) return;  // the opening: the bar stays full
    // Zero itself lasts one tick as an empty bar. The next tick takes left to -1, and it is put
    // back to 0 so that getLeftTime() gives no negative time.
    bool timeUp = left < 0;
    if (timeUp) {
        left = 0;
        stop();
    }
    // The bar is anchored at its left edge, so 30 seconds left scale it to 30 / 60 = 0.5 from the
    // right. Without the cast, integer division would give 0 for every value below 60.
    if (bar) bar->setScaleX(static_cast<float>(left) / BAR_SECONDS);
    // Last: the battle's end takes the screen down.
    if (timeUp) ComEventDispacher::getInstance()->dispachEvent(EVENT_BATTLE_TIME_UP);
}

void NetBattleTimeView::stop() {
    running = false;
    unschedule(schedule_selector(NetBattleTimeView::tick));
}

void NetBattleTimeView::checkLianji() {
    UserData* user = UserData::sharedUserData();
    // The same grading as a round's, without its gold.
    FindRewards::Grade grade = FindRewards::gradeFind(user->comboCount, user->speedGrade, sinceFind, firstFind);
    user->comboCount = grade.comboCount;
    user->speedGrade = grade.speedGrade;
    sinceFind = 0;
    firstFind = false;
}
