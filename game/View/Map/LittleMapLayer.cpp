/*
 * Runs the timed sequence that follows a won level and opens the dialog or game that fits a level.
 * showStar covers the screen with a blocker and plays the stars, moveToNext passes the current
 * level and moves marker and camera together, and playerMoveOver leads to enterThisMission. With
 * the delays of 1 and 2 seconds around a 5 second walk, that takes about 8 seconds. The same steps
 * are also reachable through the events in LISTENERS. The blocker must be gone at the end of the
 * chain, which showGuanka and the early exit of moveToNext see to.
 */
#include "View/Map/LittleMapLayer.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "View/Dialog/BaseModeDialog.h"
#include "View/Dialog/TaskMissionDialog.h"
#include "View/Dialog/TrafficDialogs.h"
#include "View/Common/ExtMoveTo.h"
#include "View/Map/LittleMapBackLayer.h"
#include "View/Map/MapBackGroundTitleNode.h"
#include "View/Map/PlayerView.h"
#include "View/MiniGame/RewardGames.h"
#include "app/AudioHelper.h"
#include "app/SoundEffects.h"
#include "services/events/ComEventDispacher.h"
#include "services/host/HostBridge.h"
#include "data/Config.h"
#include "data/GuanKa.h"
#include "data/Theme.h"
#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "player/PlayerClock.h"
#include "player/UserData.h"

namespace {

constexpr float CAMERA_EASE_RATE = 5.2f;
constexpr float STAR_DELAY = 1.0f;
constexpr float ENTER_DELAY = 2.0f;
constexpr int VEHICLE = 1;

const std::string& atId() { return UserData::sharedUserData()->getAtId(); }

// The traffic stops, where the marker rides the theme's vehicle.
bool isTrafficStop(const std::string& id) {
    static const std::set<std::string> stops = {"150", "332", "425", "560", "713"};
    return stops.count(id) > 0;
}

// Works on one axis: p is the point to centre, s the scale. With a window of 800 and a content of
// 1600, p 1000 gives -600, p 100 is held at 0 and p 1500 at -800. When content and window are
// equally large the result is 0 for any p, so such an axis does not scroll.
float cameraCoordinate(float p, float s, float window, float content) {
    float t = std::trunc(-(p * s - window * 0.5f));
    if (t > 0) t = 0;
    if (-content * s + window > t) t = std::trunc(-content * s + window);
    return t;
}

const std::vector<EventBinding> LISTENERS = {
    {EVENT_LITTLE_MAP_READY_PANEL, callfunc_selector(LittleMapLayer::showReadyToFindPanelNormal)},
    {EVENT_MOVE_TO_NEXT, callfunc_selector(LittleMapLayer::moveToNext)},
    {EVENT_REWARD_GAME_CLOSED, callfunc_selector(LittleMapLayer::showRewardMissionLock)},
};

}  // namespace

LittleMapLayer* LittleMapLayer::create() {
    return eng::createChecked<LittleMapLayer>();
}

LittleMapLayer::LittleMapLayer() {
    subscription = EventSubscription(this, LISTENERS);
}

LittleMapLayer::~LittleMapLayer() {
    subscription.cancel();  // before the children go
    removeAllChildrenWithCleanup(true);
}

bool LittleMapLayer::init() {
    if (!eng::LayerColor::initWithColor(eng::Color4B(0, 0, 0, 0))) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    backLayer = LittleMapBackLayer::create();
    if (!backLayer) return false;
    addChild(backLayer);

    // Start with the current station in the middle of the screen.
    MapPoint* at = backLayer->getMapPointById(atId());
    // Without a station for the current level the point is taken as 0, and the clamping below then
    // starts the band at its left end.
    const float px = at ? at->getPosition().x : 0.0f;
    const float s = backLayer->getScale();
    float x0 = std::trunc(-(px * s - win.width * 0.5f));
    if (x0 > 0) x0 = 0;
    if (x0 < -backLayer->getContentWidth() * s + win.width) x0 = std::trunc(-backLayer->getContentWidth() * s + win.width);
    backLayer->setPosition(x0, 0);

    titleNode = MapBackGroundTitleNode::create();
    if (!titleNode) return false;
    titleNode->setAnchorPoint(eng::Vec2(0, 0));
    titleNode->setPosition(-win.width * 0.5f, win.height * 0.5f);
    addChild(titleNode, TITLE_Z);

    setContentSize(backLayer->getContentSize());
    return true;
}

void LittleMapLayer::runLater(float seconds, eng::SEL_CallFunc step) {
    // On the band, so that closing the little map cancels what is pending.
    backLayer->runAction(
        eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create(this, step), nullptr));
}

// ---- dialogs ---------------------------------------------------------------------------

void LittleMapLayer::showReadyToFindPanelNormal() {
    const int v = std::atoi(Config::selectedGuankaId.c_str());
    // Numbers up to 99 are not levels here: a selection of "3" opens the player's current level,
    // while "205" opens level 205. An empty selection reads as 0 and also falls back to the
    // current level.
    showGuanka(GuanKa::getone(v <= 99 ? atId() : Config::selectedGuankaId));
}

void LittleMapLayer::enterThisMission() {
    // The selection may still name an earlier level after the walk, so it is brought into line
    // before the dialog opens.
    Config::selectedGuankaId = atId();
    showGuanka(GuanKa::getone(atId()));
}

void LittleMapLayer::showGuanka(GuanKa* level) {
    // Done before the null test, so that touches come back even when there is no level to open.
    if (getChildByTag(BLOCKER_TAG)) removeChildByTag(BLOCKER_TAG, true);
    if (!level) {
        eng::log("little map: no level to open");
        return;
    }
    // Gift levels are sorted out first, ahead of the traffic category, and start a game instead of
    // a dialog.
    if (level->mode == GuanKa::MODE_GIFT) {
        // Reseeded from the player clock at each draw, so the kind of game follows from the
        // clock's value at that moment.
        srand48(static_cast<long>(PlayerClock::now()));
        const RewardGameKind kind = rewardGameForDraw(lrand48());
        // The band's gift levels are played for what the game hands out, not for a level.
        startRewardGame(kind, this, nullptr);
        if (kind == RewardGameKind::CrystalBall) beginRecord();
        return;
    }
    if (level->caty == GuanKa::CATY_TRAFFIC) {
        Theme* theme = Theme::getone(level->theme);
        // Both traffic dialogs are given the theme rather than the level; whether the level is
        // passed decides which one opens.
        if (level->is_Passed()) {
            TrafficGoDialog* dialog = TrafficGoDialog::create();
            if (!dialog) return;
            dialog->initialize(theme);
            addChild(dialog, DIALOG_Z);
        } else {
            TrafficIndexDialog* dialog = TrafficIndexDialog::create();
            if (!dialog) return;
            dialog->initialize(theme);
            addChild(dialog, DIALOG_Z);
        }
        return;
    }
    TaskMissionDialog* dialog = TaskMissionDialog::create();
    if (!dialog) return;
    dialog->initialize(level);
    addChild(dialog, DIALOG_Z);
}

// ---- back from a won round -------------------------------------------------------------

void LittleMapLayer::showStar() {
    // The tag keeps a second call from stacking another blocker, since removal by tag is done once
    // per level opened.
    if (!getChildByTag(BLOCKER_TAG)) {
        BaseModeDialog* blocker = BaseModeDialog::create();
        if (blocker) {
            blocker->setVisible(false);
            addChild(blocker, BLOCKER_Z, BLOCKER_TAG);
        }
    }
    // Must precede isLastMisson below, which compares the band's last level with this selection.
    Config::selectedGuankaId = atId();
    GuanKa* current = GuanKa::getone(atId());
    // A gift level shows no stars here, but the rest of the sequence runs for it as well.
    if (!current || current->mode != GuanKa::MODE_GIFT) backLayer->showStar(atId());
    if (backLayer->isLastMisson()) {
        // The theme is done here: the world map takes over without a walk.
        ComEventDispacher::getInstance()->dispachEvent(EVENT_CLOSE_LITTLE_MAP);
        ComEventDispacher::getInstance()->dispachEvent(EVENT_BIG_MAP_SHOW_STAR);
        return;
    }
    runLater(STAR_DELAY, callfunc_selector(LittleMapLayer::moveToNext));
}

// ---- walking on ------------------------------------------------------------------------

void LittleMapLayer::moveToNext() {
    UserData::sharedUserData()->onPass(atId());
    // atId() is read again on purpose: after onPass it names the level to walk to, not the one
    // just finished.
    MapPoint* next = backLayer->getMapPointById(atId());
    if (!next) {
        // The next level lies off the band: nothing to walk to, and nothing
        // may stay holding the touches.
        eng::log("little map: level %s has no station on the band", atId().c_str());
        if (getChildByTag(BLOCKER_TAG)) removeChildByTag(BLOCKER_TAG, true);
        return;
    }
    const int x = static_cast<int>(std::trunc(next->getPosition().x));
    const int y = static_cast<int>(std::trunc(next->getPosition().y));
    // The destination decides about the ride: the marker travels by vehicle towards a stop, not
    // away from it.
    if (isTrafficStop(atId())) {
        moveTo(x, y, true, VEHICLE);
    } else {
        moveTo(x, y, false, 0);
    }
}

eng::Vec2 LittleMapLayer::cameraTarget(float x, float y) const {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float s = backLayer->getScale();
    const eng::Size content = backLayer->getContentSize();
    return eng::Vec2(cameraCoordinate(x, s, win.width, content.width), cameraCoordinate(y, s, win.height, content.height));
}

// Starts two actions side by side, the marker's walk and the band's own scroll. The band's
// playerMoveOver changes the vehicle back, while the method of the same name in this class carries
// the sequence on.
void LittleMapLayer::moveTo(int x, int y, bool ride, int vehicle) {
    backLayer->playerMoveTo(x, y, ride, vehicle);
    AudioHelper::playEffect(SoundEffects::MAP_ROLE_MOVE, false);
    backLayer->runAction(eng::Sequence::create(
        eng::EaseInOut::create(ExtMoveTo::create(CAMERA_SECONDS, cameraTarget(static_cast<float>(x), static_cast<float>(y)),
                                                 this, callfuncN_selector(LittleMapLayer::MapMoving)),
                               CAMERA_EASE_RATE),
        eng::CallFunc::create(this, callfunc_selector(LittleMapLayer::playerMoveOver)), nullptr));
}

// ExtMoveTo is given this as its callback during the camera move; nothing needs doing on the way.
void LittleMapLayer::MapMoving(eng::Node*) {}

void LittleMapLayer::playerMoveOver() {
    // The circle moves to the new station once the marker has arrived, before the opening effect
    // and the delay to the dialog.
    backLayer->updateMissionCircle();
    backLayer->showOpen(atId());
    runLater(ENTER_DELAY, callfunc_selector(LittleMapLayer::enterThisMission));
}

void LittleMapLayer::showRewardMissionLock() {
    // A copy, so the comparison below still uses the level whose lock was shown if the selection
    // changes in between.
    const std::string sel = Config::selectedGuankaId;
    backLayer->showRewardMissionLock(sel);
    // A gift level that is also the current one lets the marker walk on; for an earlier one the
    // marker stays where it is.
    if (sel == atId()) runLater(STAR_DELAY, callfunc_selector(LittleMapLayer::moveToNext));
}
