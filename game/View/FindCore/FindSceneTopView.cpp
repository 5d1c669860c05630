/*
 * Lays out the round's top bar from the model and keeps it current: pause button, clock, remaining
 * count, targets and level conditions. init measures from both ends of the bar inwards and gives
 * the middle to three columns. After that the round-second event drives the conditions and the
 * time since the last find, while a timer of its own counts idle seconds for the item hint.
 * setPause, setResume and setStop switch the clock, the button and that idle timer together; the
 * button stays disabled until the first setResume.
 */
#include "View/FindCore/FindSceneTopView.h"

#include <cstdlib>

#include "View/Dialog/ExtMenuItemImage.h"
#include "View/FindCore/FindPopIn.h"
#include "View/FindCore/FindThingTimeViewNode.h"
#include "View/FindCore/FindThingsConditionTfView.h"
#include "View/FindCore/FindThingsTtfView.h"
#include "services/events/ComEventDispacher.h"
#include "services/events/NotificationNames.h"
#include "services/texts/LangFactory.h"
#include "data/GuanKa.h"
#include "data/T_String.h"
#include "round/FindRewards.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "player/UserData.h"
#include "round/NormalFind.h"

namespace {
constexpr int IDLE_HINT_SECONDS = 20;
constexpr float POP_IN_DELAY = 0.3f;
}  // namespace

FindSceneTopView* FindSceneTopView::create(NormalFind* round) {
    return eng::createChecked<FindSceneTopView>(round);
}

FindSceneTopView::FindSceneTopView(NormalFind* r) : round(r) {
    subscription = EventSubscription(this, {{EVENT_ROUND_SECOND, callfunc_selector(FindSceneTopView::checkConditionTime)}});
}

FindSceneTopView::~FindSceneTopView() {
}

bool FindSceneTopView::init() {
    // The layout below reads both the round and its level, so creation fails without either.
    if (!eng::Node::init() || !round || !round->guanka) return false;
    screenSize = eng::Director::getInstance()->getWinSize();
    GuanKa* level = round->guanka;

    background = eng::Sprite::create("FindCore/topBackGround.png");
    // With no picture an empty sprite of screen width and height 60 stands in, so the positions
    // derived from the bar's size still work.
    eng::Size bgSize = background ? background->getContentSize() : eng::Size(screenSize.width, 60);
    if (!background) background = eng::Sprite::create();
    background->setContentSize(bgSize);
    background->setAnchorPoint(eng::Vec2(0.5f, 1));
    background->setPosition(screenSize.width / 2, screenSize.height);
    addChild(background);
    float y = 0.575f * bgSize.height;
    // Children are placed in the bar's own coordinates, and the bar is centred on the screen. A
    // 640 wide bar on a 480 wide screen hangs over by 80 on each side, so the visible part runs
    // from 80 to 560.
    float leftEdge = (bgSize.width - screenSize.width) / 2;

    // Pause button, right end of the bar.
    ExtMenuItemImage* pauseItem = ExtMenuItemImage::create(
        "FindCore/pauseItem.png", "FindCore/pauseItem.png", this, menu_selector(FindSceneTopView::findPauseCallback), false);
    float buttonW = 40;
    float buttonX = bgSize.width / 2 + screenSize.width / 2;
    if (pauseItem) {
        buttonW = pauseItem->getContentSize().width;
        // The anchor is the button's left edge, so 1.2 widths leave a gap of 0.2 widths to the
        // screen's right edge: 560 - 48 = 512 for a 40 wide button.
        buttonX -= 1.2f * buttonW;
        pauseItem->setAnchorPoint(eng::Vec2(0, 0.5f));
        pauseItem->setPosition(buttonX, y);
        pauseMenu = eng::Menu::create(pauseItem);
    } else {
        buttonX -= 1.2f * buttonW;
        pauseMenu = eng::Menu::create();
    }
    pauseMenu->setPosition(0, 0);
    pauseMenu->setEnabled(false);
    background->addChild(pauseMenu, 1, PAUSE_MENU_TAG);
    if (pauseItem) popInNodes.push_back(pauseItem);

    // The clock and its icon, left of the button.
    timeView = FindThingTimeViewNode::create(level->seconds);
    const float clockW = 80;
    // Uses a nominal clock width of 80 and not the view's real size: 512 - 104 = 408. A 30 wide
    // icon is then centred at 408 - 24 = 384.
    float clockX = buttonX - 1.3f * clockW;
    timeView->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    timeView->setPosition(clockX, y);
    background->addChild(timeView, 2);
    popInNodes.push_back(timeView);
    clockIcon = eng::Sprite::create("FindCore/topclock.png");
    float iconW = clockIcon ? clockIcon->getContentSize().width : 30;
    float iconX = clockX - 0.8f * iconW;
    if (clockIcon) {
        clockIcon->setPosition(iconX, y);
        background->addChild(clockIcon, 2);
        popInNodes.push_back(clockIcon);
    }

    // The remaining count in its mirror, left end.
    leftText = round->getLastFindNumber();
    // Counts of up to two digits get the small mirror. The choice is made once, from the starting
    // count, and is not revisited as the count falls.
    mirror = eng::Sprite::create(std::atoi(leftText.c_str()) < 100 ? "FindCore/mirrorSmall.png"
                                                                    : "FindCore/mirrorbig.png");
    float mirrorW = mirror ? mirror->getContentSize().width : 50;
    float mirrorH = mirror ? mirror->getContentSize().height : 50;
    leftLabel = eng::LabelTTF::create(leftText, "fonts/kivu_number.ttf", 12);
    if (mirror) {
        mirror->setAnchorPoint(eng::Vec2(1, 0.5f));
        mirror->setPosition(leftEdge + 1.15f * mirrorW, 0.55f * bgSize.height);
        background->addChild(mirror, 2);
        popInNodes.push_back(mirror);
        if (leftLabel) {
            leftLabel->setColor(eng::Color3B::BLACK);
            leftLabel->setPosition(0.4f * mirrorW, 0.55f * mirrorH);
            mirror->addChild(leftLabel);
        }
    }

    // Three columns between the mirror and the clock icon.
    int x0 = static_cast<int>(leftEdge + 1.15f * mirrorW);
    // One third of the room from the mirror's right edge to 0.8 icon widths left of the icon's
    // centre. With the numbers above and a 50 wide mirror, (360 - 137.5) / 3 gives 74, so the
    // columns start at 137, 211 and 285.
    int d = static_cast<int>((iconX - 0.8f * iconW - leftEdge - 1.15f * mirrorW) / 3);
    int columnsUsed = 0;
    if (round->isNumberMode()) {
        numberView = FindTfNumView::create(round);
        numberView->setPosition(static_cast<float>(x0), y);
        background->addChild(numberView, 100);
        popInNodes.push_back(numberView);
        columnsUsed = 1;
    } else {
        // A view is made for every slot, even an empty one, because updateFindingThings pairs
        // views and slots by index.
        for (int i = 0; i < NormalFind::SLOT_COUNT; ++i) {
            FindThingsTtfView* slot = FindThingsTtfView::create();
            slot->setPosition(static_cast<float>(x0 + i * d), y);
            slot->setColumnWidth(static_cast<float>(d));
            slot->update(round->finding[i], false);
            background->addChild(slot, 100 - i);
            slotViews.push_back(slot);
            popInNodes.push_back(slot);
            // Only slots with a target take up a column; the conditions start right after them.
            // With two filled slots the first condition sits in the third column.
            if (!round->finding[i].caty.empty() && round->finding[i].num > 0) ++columnsUsed;
        }
    }
    for (std::size_t i = 0; i < level->conditions.size(); ++i) {
        FindThingsConditionTfView* condition = FindThingsConditionTfView::create(level->conditions[i], round);
        condition->setPosition(static_cast<float>(x0 + (columnsUsed + static_cast<int>(i)) * d), y);
        background->addChild(condition, 90);
        conditionViews.push_back(condition);
        popInNodes.push_back(condition);
    }

    // The pop-in starts from the current scale, hence the 0. Each node needs an action of its own,
    // and after the 0.3 s wait and 0.7 s of springing all of them rest at full size.
    for (eng::Node* node : popInNodes) {
        node->setScale(0);
        node->runAction(createPopInAction(POP_IN_DELAY));
    }
    timeView->play();
    if (UserData::sharedUserData()->getAttrValue("ONEFINDITEM") != 1) {
        schedule(schedule_selector(FindSceneTopView::updateJihuo), 1.0f);
    }
    return true;
}

// ---- clock ------------------------------------------------------------------------

void FindSceneTopView::setPause() {
    // secondsIdle is not cleared here, so after setResume the idle count goes on from where it
    // stood.
    timeView->pause();
    if (pauseMenu) pauseMenu->setEnabled(false);
    unschedule(schedule_selector(FindSceneTopView::updateJihuo));
}

void FindSceneTopView::setResume() {
    if (pauseMenu) pauseMenu->setEnabled(true);
    timeView->play();
    if (UserData::sharedUserData()->getAttrValue("ONEFINDITEM") != 1) {
        schedule(schedule_selector(FindSceneTopView::updateJihuo), 1.0f);
    }
}

void FindSceneTopView::setStop() {
    timeView->stop();
    if (pauseMenu) pauseMenu->setEnabled(false);
    unschedule(schedule_selector(FindSceneTopView::updateJihuo));
}

void FindSceneTopView::addTime(int seconds) { timeView->addTime(seconds); }
int FindSceneTopView::getLeftTime() const { return timeView->getLeftTime(); }

// The icon's position is in its parent's coordinates, so the parent converts it. Without an icon
// the clock view's own origin is used.
eng::Vec2 FindSceneTopView::getTimerItemPoint() const {
    if (!clockIcon) return timeView->convertToWorldSpace(eng::Vec2(0, 0));
    return clockIcon->getParent()->convertToWorldSpace(clockIcon->getPosition());
}

bool FindSceneTopView::isPauseEnabled() const { return pauseMenu && pauseMenu->isEnabled(); }

// ---- targets ----------------------------------------------------------------------

std::string FindSceneTopView::getLeftText() const { return leftLabel ? leftLabel->getString() : ""; }

void FindSceneTopView::updateLeftThingsNum() {
    if (leftLabel) leftLabel->setString(round->getLastFindNumber());
}

// In number mode one view shows everything and is the only one to use `final`. Otherwise each slot
// is made visible and redrawn, and the leiFeng flag reaches only the slot the round names in
// leiFengSlot.
void FindSceneTopView::updateFindingThings(bool leiFeng, bool final) {
    if (numberView) {
        numberView->update(leiFeng, final);
        return;
    }
    for (std::size_t i = 0; i < slotViews.size(); ++i) {
        slotViews[i]->setVisible(true);
        bool playsLeiFeng = leiFeng && static_cast<int>(i) == round->leiFengSlot;
        slotViews[i]->update(round->finding[i], playsLeiFeng);
    }
}

// ---- combos -----------------------------------------------------------------------

int FindSceneTopView::checkLianji() {
    UserData* user = UserData::sharedUserData();
    // The grade builds on the combo and speed grade kept in the user data and is stored back there
    // for the next find. The speed gold is paid here, but the bonus is only returned, so the
    // caller has to use it.
    FindRewards::Grade grade =
        FindRewards::gradeFind(user->comboCount, user->speedGrade, secondsSinceFind, errorSinceFind);
    user->comboCount = grade.comboCount;
    user->speedGrade = grade.speedGrade;
    if (grade.speedGold > 0) user->addgold_on_shensu(grade.speedGold);
    int bonus = grade.bonus;
    // Cleared only after grading, which reads the time and the error flag. The idle count restarts
    // as well, putting off the item hint.
    secondsSinceFind = 0;
    secondsIdle = 0;
    errorSinceFind = false;
    return bonus;
}

// ---- conditions ----------------------------------------------------------------------

void FindSceneTopView::checkCondition(const std::string& type, bool ok) {
    for (FindThingsConditionTfView* view : conditionViews) {
        if (view->getType() == type) view->check(ok);
    }
}

void FindSceneTopView::checkConditionTime() {
    secondsSinceFind += 1;
    // A view may report a failure that takes the screen down; keep us alive.
    retain();
    // Loops over a copy, so a callback that changes conditionViews cannot upset the iteration.
    std::vector<FindThingsConditionTfView*> views = conditionViews;
    for (FindThingsConditionTfView* view : views) view->onSecond();
    // This may be the last reference, so no member may be used after it.
    release();
}

// True means no item-use condition has counted a use, which includes levels without such a
// condition; a count above zero gives false.
bool FindSceneTopView::check_Have_Use_Daoju() const {
    for (FindThingsConditionTfView* view : conditionViews) {
        if (view->getType() == GuanKa::CONDITION_USE_DAOJU && view->getCount() > 0) return false;
    }
    return true;
}

// Appends one flag per condition in the level's order, true for a failed one. Entries already in
// the vector are kept.
void FindSceneTopView::getConditionInfo(GuanKa*, std::vector<bool>* flags) const {
    if (!flags) return;
    for (FindThingsConditionTfView* view : conditionViews) flags->push_back(view->isFailed());
}

bool FindSceneTopView::getIsMainConditionFaile() const { return getLeftTime() <= 0; }

bool FindSceneTopView::getConditionIsShowTimeWarning() const {
    for (FindThingsConditionTfView* view : conditionViews) {
        if (view->isWarning()) return true;
    }
    return false;
}

std::string FindSceneTopView::getMainConditionDesc() const {
    LangFactory* lang = LangFactory::sharedLangFactory();
    std::string key = round->isNumberMode() ? "LoseMainCondition2" : "LoseMainCondition1";
    std::string text = lang->createTest(key, "#num1#", T_String::itoa(round->guanka->seconds));
    // leftText still holds the count read in init, since updateLeftThingsNum changes only the
    // label; the text therefore names the round's full goal.
    return LangFactory::convertKeyWord(text, "#num2#", leftText);
}

// ---- idle hint and pause button --------------------------------------------------------

void FindSceneTopView::updateJihuo(float) {
    secondsIdle += 1;
    // The first 20 idle ticks pass quietly and the 21st posts the hint.
    if (secondsIdle <= IDLE_HINT_SECONDS) return;
    // Asked again because the attribute may have changed since the timer was scheduled. The timer
    // ends either way, and only setResume can start it again.
    if (UserData::sharedUserData()->getAttrValue("ONEFINDITEM") != 1) {
        eng::NotificationCenter::getInstance().postNotification(NOTIFY_JIHUODAOJU, eng::StringObject::create("HUOYAN"));
    }
    unschedule(schedule_selector(FindSceneTopView::updateJihuo));
}

void FindSceneTopView::findPauseCallback(eng::Ref*) {
    for (FindThingsConditionTfView* view : conditionViews) {
        // A single condition that cannot be paused now makes the tap do nothing.
        if (!view->canPause()) return;
    }
    // With 3 seconds left the round can still be paused, with 2 it cannot.
    if (getLeftTime() < 3) return;
    ComEventDispacher::getInstance()->dispachEvent(EVENT_ROUND_PAUSE);
    ComEventDispacher::getInstance()->dispachEvent(EVENT_SHOW_PAUSE_DIALOG);
    timeView->pause();
}
