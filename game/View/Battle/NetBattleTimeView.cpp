#include "View/Battle/NetBattleTimeView.h"

#include <string>

#include "services/events/ComEventDispacher.h"
#include "services/texts/LangFactory.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/LabelTTF.h"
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
    // The seconds left on a small cream plate under the bar's right end.
    if (eng::Sprite* plate = eng::Sprite::create("blocks/numBackGround.png")) {
        plate->setScale(0.55f);
        plate->setAnchorPoint(eng::Vec2(1, 1));
        plate->setPosition(width - 4, -2);
        addChild(plate);
    }
    secondsLabel = eng::LabelTTF::create("", "fonts/cartoon.ttf", 18);
    secondsLabel->setColor(eng::Color3B(84, 44, 16));
    secondsLabel->setPosition(width - 4 - 0.55f * 75, -2 - 0.55f * 22);
    addChild(secondsLabel);
    showSeconds();
    running = true;
    schedule(schedule_selector(NetBattleTimeView::tick), 1.0f);
    return true;
}

void NetBattleTimeView::showSeconds() {
    // During the opening the bar stands full: so do the seconds.
    const int shown = left > BAR_SECONDS ? BAR_SECONDS : left;
    secondsLabel->setString(std::to_string(shown) + LangFactory::sharedLangFactory()->getTest("second"));
}

void NetBattleTimeView::tick(float) {
    if (!running) return;
    --left;
    ++sinceFind;
    if (left > BAR_SECONDS) return;  // the opening: the bar stays full
    bool timeUp = left < 0;
    if (timeUp) {
        left = 0;
        stop();
    }
    if (bar) bar->setScaleX(static_cast<float>(left) / BAR_SECONDS);
    showSeconds();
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
