/*
 * Runs the world map screen: it keeps the scrolled container inside the map, opens the entry
 * dialog or mini-game of a level, and plays the steps that follow a round. showStar decides what
 * comes after a round; a normal advance goes through moveToNext, moveTo and playerMoveOver, with
 * fog and a box in between when the next level belongs to another theme. These steps are chained
 * by timed actions, and MapTouchBlocker is put on while they run and taken off where a dialog, a
 * story or the player takes over. Config::selectedGuankaId names the level being dealt with, while
 * the user data's at id names the station the figure stands on.
 */
#include "View/Map/MapBackGroundLayer.h"

#include <cmath>
#include <cstdlib>

#include "View/Dialog/IntroduceBoxDialog.h"
#include "View/Common/ExtMoveTo.h"
#include "View/Map/MapBackGroundController.h"
#include "View/Map/MapBackGroundTitleNode.h"
#include "View/Map/MapBackGuankaMissions.h"
#include "View/Navigation.h"
#include "View/Map/MapTouchBlocker.h"
#include "app/AudioHelper.h"
#include "app/SoundEffects.h"
#include "services/events/ComEventDispacher.h"
#include "services/events/NotificationNames.h"
#include "data/Config.h"
#include "data/GuanKa.h"
#include "data/Theme.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "player/PlayerClock.h"
#include "player/UserData.h"

float MapBackGroundLayer::scaleValue = 1.0f;

namespace {

constexpr float CAMERA_SECONDS = 2.5f;
constexpr float WHEEL_STEP_ZOOM = 1.1f;
constexpr float ARROW_STEP = 80.0f;

// Reads the flag sent along with a notification. A null pointer, an object that is not a string,
// and text other than exactly "true" all count as false, so the caller then acts at once instead
// of waiting.
bool isTrue(eng::Ref* flag) {
    auto* text = dynamic_cast<eng::StringObject*>(flag);
    return text && text->getString() == "true";
}

const std::string& atId() { return UserData::sharedUserData()->getAtId(); }

// A null level or an unknown theme gives false, so callers may pass the result of GuanKa::getone
// unchecked.
bool inBigMapTheme(const GuanKa* level) {
    Theme* theme = level ? Theme::getone(level->theme) : nullptr;
    return theme && theme->is_inbigmap();
}

// The camera position that centres world point (x, y) at scale s, kept inside the map.
float cameraCoordinate(float p, float s, float window, float content) {
    // With a window of 960, scale 1 and content 10000, p = 2000 gives -1520, which puts the point
    // at 480. p = 200 would give 280 and is cut to 0; p = 9900 would give -9420 and is raised to
    // -9040, the right end. The lower bound is tested last, so it wins if the scaled content is
    // narrower than the window.
    float t = std::trunc(-(p * s - window * 0.5f));
    t = std::min(t, 0.0f);
    if (t < -content * s + window) t = std::trunc(-content * s + window);
    return t;
}

}  // namespace

// Changes the stored zoom alone. A map already on screen keeps its scale; the value takes effect
// when the next layer runs init.
void MapBackGroundLayer::resetMapScale() { scaleValue = 1.0f; }

MapBackGroundLayer* MapBackGroundLayer::create() {
    return eng::createChecked<MapBackGroundLayer>();
}

// Two channels report to this layer: the subscription for events without an argument, and the
// notification centre for those that carry an object. The destructor has to undo both, since each
// holds a pointer to this layer.
MapBackGroundLayer::MapBackGroundLayer() {
    subscription = EventSubscription(this, {
        {EVENT_TRAFFIC_BOUGHT, callfunc_selector(MapBackGroundLayer::TrafficSuccess)},
        {EVENT_SHOW_DAOJU_INFO, callfunc_selector(MapBackGroundLayer::showDaoJuInfo)},
        {EVENT_MOVE_TO_NEXT, callfunc_selector(MapBackGroundLayer::moveToNext)},
        {EVENT_REWARD_GAME_CLOSED, callfunc_selector(MapBackGroundLayer::showRewardMissionLock)},
        {EVENT_GUIDE_PAGE_TURNED, callfunc_selector(MapBackGroundLayer::showGuideScale)},
    });
    auto& centre = eng::NotificationCenter::getInstance();
    centre.addObserver(this, callfuncO_selector(MapBackGroundLayer::showReadyToFindPanelNormal),
                       NOTIFY_SHOW_READY_TO_FIND_PANEL_NORMAL);
    centre.addObserver(this, callfuncO_selector(MapBackGroundLayer::showHiddenMissionFirstOpenEffect),
                       NOTIFY_SHOW_HIDDEN_EFFECT);
    centre.addObserver(this, callfuncO_selector(MapBackGroundLayer::showAwardLevelByID), NOTIFY_SHOW_AWARD_LEVEL);
    setKeypadEnabled(true);
}

MapBackGroundLayer::~MapBackGroundLayer() {
    subscription.cancel();  // before the layer takes itself apart
    auto& centre = eng::NotificationCenter::getInstance();
    centre.removeObserver(this, NOTIFY_SHOW_READY_TO_FIND_PANEL_NORMAL);
    centre.removeObserver(this, NOTIFY_SHOW_HIDDEN_EFFECT);
    centre.removeObserver(this, NOTIFY_SHOW_AWARD_LEVEL);
    // g_baseDialog is a global pointer, so it is cleared while the dialog can still be asked for
    // its parent, before the children are removed. A dialog that hangs on another node is left
    // alone.
    if (g_baseDialog && g_baseDialog->getParent() == this) g_baseDialog = nullptr;
    removeAllChildrenWithCleanup(true);
}

bool MapBackGroundLayer::init() {
    if (!eng::Layer::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, 255), win.width, win.height));
    holderNode = eng::Node::create();
    // The holder is added before the scroll view, so the list later placed in it lies beneath the
    // map and shows when the map slides aside.
    addChild(holderNode);

    controller = MapBackGroundController::create();
    scrollView = eng::ScrollView::create(win, controller);
    if (!controller || !scrollView) return false;
    scrollView->setDelegate(this);
    scrollView->setMinScale(1.0f);
    scrollView->setMaxScale(MAX_ZOOM);
    // The order matters from here to the first scroll: the scale goes in first because the start
    // position is computed from it, and the position must stand before initlize picks the panels
    // that are on screen.
    controller->setScale(scaleValue);
    scrollView->setContentSize(controller->getContentSize());
    addChild(scrollView);

    // Centre the player's station where the map allows.
    const PointF at = UserData::sharedUserData()->get_At_Point();
    const float s = controller->getScale();
    const float contentWidth = controller->getContentSize().width;
    controller->setPosition(cameraCoordinate(at.x, s, win.width, contentWidth), 0);
    controller->initlize();
    // Called by hand, because no scroll has happened yet: it applies the limits to the start
    // position and lets the controller bring its panels and scenery in line.
    scrollViewDidScroll(nullptr);

    titleNode = MapBackGroundTitleNode::create();
    if (!titleNode) return false;
    titleNode->setAnchorPoint(eng::Vec2(0, 0));
    titleNode->setPosition(-win.width * 0.5f, win.height * 0.5f);
    addChild(titleNode, TITLE_Z);

    UserData* user = UserData::sharedUserData();
    // The guide zoom plays for a first-time user who still stands on level 101 and has no star
    // there; one star is enough to skip it.
    if (user->getAttr_V("is_first_time") == "true" && atId() == "101" && user->getGuankaStar("101") < 1)
        showGuideScale();
    return true;
}

void MapBackGroundLayer::onEnter() {
    eng::Layer::onEnter();
    // Registered on entering and removed in onExit, so wheel and keys reach the layer just while
    // it is on stage.
    eng::Director::getInstance()->getDesktopInput()->addDelegate(this);
}

void MapBackGroundLayer::onExit() {
    eng::Director::getInstance()->getDesktopInput()->removeDelegate(this);
    eng::Layer::onExit();
}

void MapBackGroundLayer::keyBackClicked() { Navigation::toStartMenu(); }

// ---- scrolling and zoom -----------------------------------------------------------

void MapBackGroundLayer::scrollViewDidScroll(eng::ScrollView*) {
    if (!controller) return;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float s = controller->getScale();
    const float A = static_cast<float>(Theme::allwidth);
    const float m = s * 0;  // no margin past the ends
    const eng::Vec2 start = controller->getPosition();
    float x = start.x;
    float y = start.y;
    // At scale 1 the map is held at y = 0, so a drag moves it sideways only. The exact comparison
    // also picks which of the two vertical rules applies below.
    if (s == 1) y = 0;
    if (start.x > m) x = m;
    // Both ends are tested against the position at the start of the call, and the right end comes
    // second. With a window of 960, a width of 10000 and scale 1.5, x may run from -14040 to 0.
    if (start.x < win.width - A * s - m) x = win.width - A * s - m;
    if (s != 1) {
        if (y > m) y = m;
        // The map is taken to be one window high at scale 1. With a height of 640 and scale 1.5 it
        // is 960 high, so y may run from -320 to 0.
        if (y < win.height - win.height * s - m) y = win.height - win.height * s - m;
    }
    // The position is written only when a limit changed it, but the controller is told in either
    // case, as its panels depend on the scroll itself and not on the correction.
    if (x != start.x || y != start.y) controller->setPosition(x, y);
    controller->scrollViewDidScroll();
}

void MapBackGroundLayer::scrollViewDidZoom(eng::ScrollView*) {
    // init of the next map layer reads this value back, which is how the zoom outlives the layer.
    if (controller) scaleValue = controller->getScale();
}

void MapBackGroundLayer::wheelScrolled(const eng::Vec2& at, float steps) {
    if (!scrollView || !controller || !scrollView->isTouchEnabled()) return;
    if (MapTouchBlocker::isOn(this)) return;  // the map is playing a sequence
    // The zoom grows by a factor per step, not by a fixed amount: two steps give 1.21 times the
    // scale, and one step back divides it by 1.1, so equal steps there and back cancel out.
    scrollView->zoomAt(controller->getScale() * std::pow(WHEEL_STEP_ZOOM, steps), at);
}

void MapBackGroundLayer::navigationKeyPressed(eng::NavigationKey key) {
    if (!scrollView || !scrollView->isTouchEnabled() || MapTouchBlocker::isOn(this)) return;
    // A page is four fifths of the window, 768 points of 960, so a fifth of the old view stays
    // visible for orientation.
    const float page = eng::Director::getInstance()->getWinSize().width * 0.8f;
    switch (key) {
        // The offset is the container's own position, so it moves against the view: Left adds 80
        // to x, which brings in what lies to the left.
        case eng::NavigationKey::Left: scrollBy(ARROW_STEP, 0); break;
        case eng::NavigationKey::Right: scrollBy(-ARROW_STEP, 0); break;
        case eng::NavigationKey::Up: scrollBy(0, -ARROW_STEP); break;
        case eng::NavigationKey::Down: scrollBy(0, ARROW_STEP); break;
        case eng::NavigationKey::PageUp: scrollBy(page, 0); break;
        case eng::NavigationKey::PageDown: scrollBy(-page, 0); break;
    }
}

void MapBackGroundLayer::scrollBy(float dx, float dy) {
    scrollView->setContentOffset(controller->getPosition() + eng::Vec2(dx, dy));
}

// The callback moveTo hands to the camera action. It sends those moves through the same limits and
// panel streaming as a drag, so panels appear along the way.
void MapBackGroundLayer::MapMoving(eng::Node*) { scrollViewDidScroll(nullptr); }

void MapBackGroundLayer::setMissionSize(int n) {
    if (titleNode) titleNode->setMissionSize(n);
    if (controller) controller->setMissionSize(n);
}

// The wait runs as an action on the given node, but the step is called on this layer whichever
// node carries it.
void MapBackGroundLayer::runLater(eng::Node* on, float seconds, eng::SEL_CallFunc step) {
    on->runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create(this, step), nullptr));
}

// ---- opening a level ----------------------------------------------------------------

MapLayerHost* MapBackGroundLayer::host() const { return dynamic_cast<MapLayerHost*>(getParent()); }

// Without a parent that is a MapLayerHost the answer is false, and the map's dialogs are not held
// back.
bool MapBackGroundLayer::littleMapOpen() const {
    const MapLayerHost* scene = host();
    return scene && scene->isLittleMapOpen();
}

bool MapBackGroundLayer::showGuanka(GuanKa* level) {
    if (littleMapOpen() || !level) return false;
    // Gift levels are sorted out first and traffic levels second; what remains gets the ordinary
    // mission dialog. The gift branch reports true without asking whether the mini-game opened.
    if (level->is_giftmode()) {
        showAwardLevel(level);
        return true;
    }
    if (level->is_traffic()) {
        Theme* theme = Theme::getone(level->theme);
        const bool opened = level->is_jiaotong() ? Navigation::TrafficIndexDialog(this, theme)
                                                 : Navigation::TrafficGoDialog(this, theme);
        // The selection is set to the current station, whichever traffic level was passed in, so
        // showStar later finds the selected and current ids equal and does not treat the trip as a
        // replay.
        Config::selectedGuankaId = atId();
        // The traffic dialogs take over from the blocker; without one nothing would.
        if (!opened) MapTouchBlocker::remove(this);
        return opened;
    }
    MapTouchBlocker::remove(this);
    return Navigation::TaskMissionDialog(this, level);
}

bool MapBackGroundLayer::showTraffic(const std::string& id) { return showGuanka(GuanKa::getone(id)); }

void MapBackGroundLayer::showAwardLevel(GuanKa* level) {
    srand48(static_cast<long>(PlayerClock::now()));
    // lrand48 returns no negative numbers, so the remainder is 0 to 3 and the default case stands
    // for 3.
    switch (lrand48() % 4) {
        case 0: Navigation::ShakeLayer(this, level); break;
        case 1: Navigation::CrystalBallLayer(this, level); break;
        case 2: Navigation::KickEggLayer(this, level); break;
        default: Navigation::TakeoffLayer(this, level); break;
    }
    MapTouchBlocker::remove(this);
}

void MapBackGroundLayer::showAwardLevelByID(eng::Ref* id) {
    auto* text = dynamic_cast<eng::StringObject*>(id);
    if (GuanKa* level = text ? GuanKa::getone(text->getString()) : nullptr) showAwardLevel(level);
}

void MapBackGroundLayer::showReadyToFindPanel() {
    // Ids up to 99 are not taken as levels here, and an empty or non-numeric text gives 0; in
    // these cases the current station is used. "204" is opened as it stands.
    const int v = std::atoi(Config::selectedGuankaId.c_str());
    showGuanka(GuanKa::getone(v <= 99 ? atId() : Config::selectedGuankaId));
}

void MapBackGroundLayer::showReadyToFindPanelNormal(eng::Ref* flag) {
    if (isTrue(flag)) {
        runLater(this, 4.0f, callfunc_selector(MapBackGroundLayer::showReadyToFindPanel));
    } else {
        showReadyToFindPanel();
    }
}

void MapBackGroundLayer::enterThisMission() {
    MapTouchBlocker::remove(this);
    // The flag works once: when it is off, this call skips the dialog and switches it on again, so
    // the following walk ends in a dialog as usual.
    if (!showNextPanel) {
        showNextPanel = true;
        return;
    }
    if (littleMapOpen()) return;
    Config::selectedGuankaId = atId();
    showGuanka(GuanKa::getone(atId()));
}

// ---- coming back from a round -------------------------------------------------------

void MapBackGroundLayer::showStar() {
    const std::string sel = Config::selectedGuankaId;
    const std::string at = atId();
    GuanKa* selected = GuanKa::getone(sel);
    UserData* user = UserData::sharedUserData();

    // The current station is excluded because it still has to be advanced, and hidden levels
    // because they take the blocked sequence below.
    if (selected && user->isPassed(sel) && sel != at && !selected->is_hidden()) {
        // A replay of a level passed before: straight to the level after it.
        if (!showNextPanel) return;
        GuanKa* next = GuanKa::getone(selected->nextid);
        // A gift level is stepped over to the level behind it. Just one is skipped, and if nothing
        // follows, the method ends without a dialog.
        if (next && next->is_giftmode()) next = GuanKa::getone(next->nextid);
        if (!next) return;
        Config::selectedGuankaId = next->id;
        MapLayerHost* scene = host();
        if (scene) scene->cancelStationsGrowing();
        // Without the dialog in front the stations must not stay hidden.
        if (!showGuanka(next) && scene) scene->growStationsNow();
        return;
    }

    MapTouchBlocker::add(this);
    GuanKa* current = GuanKa::getone(at);
    if (selected && !selected->is_giftmode() && !selected->is_hidden() && !selected->is_traffic() &&
        !inBigMapTheme(current))
        controller->showStar(at);
    if (sel == "305") {  // the last level of the game: nowhere to walk to
        MapTouchBlocker::remove(this);
        return;
    }
    GuanKa* next = selected && !selected->nextid.empty() ? GuanKa::getone(selected->nextid) : nullptr;
    // A change of theme takes the longer way: fog after one second, the box for the new theme a
    // second later, and then moveToNext. Within a theme, moveToNext follows directly after one
    // second. next can be non-null only if selected is, so reading its theme is sound.
    if (next && next->theme != selected->theme) {
        runLater(controller, 1.0f, callfunc_selector(MapBackGroundLayer::showMiwuEffect));
    } else {
        runLater(controller, 1.0f, callfunc_selector(MapBackGroundLayer::moveToNext));
    }
}

void MapBackGroundLayer::TrafficSuccess() {
    // Suppresses the entry dialog for the coming walk; enterThisMission restores the flag when it
    // skips.
    showNextPanel = false;
    showStar();
}

void MapBackGroundLayer::moveToNext() {
    // A copy, since atId() returns a reference: the text must go on naming the level being left
    // after onPass has run.
    const std::string at = atId();
    GuanKa* current = GuanKa::getone(at);
    if (!current) return;
    Theme* theme = Theme::getone(current->theme);
    // Inside a big-map theme the figure on this map stays where it is until the theme's tail level
    // is the current one.
    if (theme && theme->is_inbigmap() && !GuanKa::isTail(at)) return;  // the little map advances there
    if (current->nextid.empty()) {
        // The end of the road: nothing to walk to, and nothing may stay blocked.
        eng::log("map: level %s has no next level", at.c_str());
        MapTouchBlocker::remove(this);
        return;
    }
    MapTouchBlocker::add(this);
    const bool traffic = current->is_traffic();
    const int vehicle = theme ? std::atoi(theme->trafficColor.c_str()) : 0;
    // The traffic flag and vehicle above belong to the level being left, so they are read before
    // onPass. The selection and the target point are read after it, so that they follow the user's
    // new state.
    UserData::sharedUserData()->onPass(at);
    Config::selectedGuankaId = atId();
    const PointF p = UserData::sharedUserData()->get_At_Point();
    if (traffic) {
        controller->updataMissionBG();
        moveTo(static_cast<int>(p.x), static_cast<int>(p.y), true, vehicle);
    } else {
        moveTo(static_cast<int>(p.x), static_cast<int>(p.y), false, 0);
    }
}

void MapBackGroundLayer::moveTo(int x, int y, bool traffic, int vehicle) {
    controller->playerMoveTo(x, y, traffic, vehicle);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float s = controller->getScale();
    const eng::Size content = controller->getContentSize();
    const float tx = cameraCoordinate(static_cast<float>(x), s, win.width, content.width);
    const float ty = cameraCoordinate(static_cast<float>(y), s, win.height, content.height);
    AudioHelper::playEffect(SoundEffects::MAP_ROLE_MOVE, false);
    controller->runAction(
        ExtMoveTo::create(CAMERA_SECONDS, eng::Vec2(tx, ty), this, callfuncN_selector(MapBackGroundLayer::MapMoving)));
    // playerMoveOver comes after 1.2 seconds, while the camera still has 1.3 of its 2.5 seconds to
    // go; what it starts must not count on a camera at rest.
    runLater(controller, 1.2f, callfunc_selector(MapBackGroundLayer::playerMoveOver));
}

void MapBackGroundLayer::playerMoveOver() {
    const std::string at = atId();
    GuanKa* current = GuanKa::getone(at);
    controller->updateMissionCircle();
    // For a big-map theme the controller is given the theme's id instead of the level's. Traffic
    // levels are exempt and open under their own id.
    if (current && inBigMapTheme(current) && !current->is_traffic()) {
        controller->showOpen(current->theme);
    } else {
        controller->showOpen(at);
    }
    if (GuanKa::isHead(at)) {
        runLater(controller, 2.0f, callfunc_selector(MapBackGroundLayer::showStory));
    } else if (GuidWords::getWords(at).empty() || !Navigation::MapGuideTalkView(this, at)) {
        runLater(this, 1.5f, callfunc_selector(MapBackGroundLayer::enterThisMission));
    } else {
        MapTouchBlocker::remove(this);  // the talk takes the touches now
    }
    // Scrolling is enabled here even though a story or dialog may still be pending; wheel and keys
    // stay off until the blocker is gone too, because they test both.
    scrollView->setTouchEnabled(true);
}

void MapBackGroundLayer::showRewardMissionLock() {
    if (littleMapOpen()) return;
    const std::string sel = Config::selectedGuankaId;
    controller->showRewardMissionLock(sel);
    // The figure walks on only if the rewarded level is the station it stands on; for another
    // level the change on the map is all that happens.
    if (atId() == sel) {
        MapTouchBlocker::add(this);
        runLater(controller, 1.0f, callfunc_selector(MapBackGroundLayer::moveToNext));
    }
}

void MapBackGroundLayer::showCloseHideMission(const std::string& id) { controller->showHideMissionClose(id); }

MapBackGuankaMissions* MapBackGroundLayer::getMissionById(const std::string& id) const {
    return controller ? controller->getMissionByGuanKa(GuanKa::getone(id)) : nullptr;
}

void MapBackGroundLayer::showMiwuEffect() {
    controller->showMiwuEffect();
    runLater(controller, 1.0f, callfunc_selector(MapBackGroundLayer::showNewThemeOpenBox));
}

void MapBackGroundLayer::showNewThemeOpenBox() {
    // The box walks the figure on when it closes; without it the walk starts now.
    if (!Navigation::NewThemeOpenBox(this, this, callfunc_selector(MapBackGroundLayer::moveToNext))) moveToNext();
}

void MapBackGroundLayer::showHiddenMissionFirstOpenEffect(eng::Ref* flag) {
    if (isTrue(flag)) {
        runLater(this, 4.0f, callfunc_selector(MapBackGroundLayer::showFindHiddenMissionBox));
    } else {
        showFindHiddenMissionBox();
    }
}

void MapBackGroundLayer::showFindHiddenMissionBox() { Navigation::FindHiddenMissionBox(this); }

void MapBackGroundLayer::showGuideScale() {
    // Keeps the player from scrolling or zooming against the running scale action; guideScaleOver
    // lifts the block when it ends.
    MapTouchBlocker::add(this);
    controller->runAction(eng::Sequence::create(
        eng::ScaleTo::create(1.5f, MAX_ZOOM),
        eng::CallFunc::create(this, callfunc_selector(MapBackGroundLayer::guideScaleOver)), nullptr));
}

void MapBackGroundLayer::guideScaleOver() {
    MapTouchBlocker::remove(this);
    scrollViewDidScroll(nullptr);  // the panels the zoom brought into view
}

void MapBackGroundLayer::showStory() {
    // The little map is asked for two seconds after the story event, which goes out at once.
    if (inBigMapTheme(GuanKa::getone(atId())))
        runLater(this, 2.0f, callfunc_selector(MapBackGroundLayer::addLittleMap));
    ComEventDispacher::getInstance()->dispachEvent(EVENT_SHOW_STORY);
    MapTouchBlocker::remove(this);
}

void MapBackGroundLayer::addLittleMap() { ComEventDispacher::getInstance()->dispachEvent(EVENT_OPEN_LITTLE_MAP); }

void MapBackGroundLayer::createSpecialMissionScrollView() {
    // The same call opens and closes the list. On closing, the pointer is kept until the map has
    // slid back over the list, and only then is the list removed.
    if (specialMissionList) {
        scrollView->runAction(eng::Sequence::create(
            eng::MoveTo::create(0.2f, eng::Vec2(0, 0)),
            eng::CallFunc::create(this, callfunc_selector(MapBackGroundLayer::deleteSpecialMissionScrollView)),
            nullptr));
        return;
    }
    specialMissionList = Navigation::SpecialMissionScrollView(holderNode);
    if (!specialMissionList) return;
    const float width = specialMissionList->getContentSize().width;
    // With a window of 960 and a list 300 wide, the list stands at x = 660 and the scroll view
    // slides to -300, uncovering just that strip. The scroll view moves, not the container, so map
    // positions stay valid.
    specialMissionList->setPosition(eng::Director::getInstance()->getWinSize().width - width, 0);
    scrollView->runAction(eng::MoveTo::create(0.2f, eng::Vec2(-width, 0)));
}

void MapBackGroundLayer::deleteSpecialMissionScrollView() {
    if (!specialMissionList) return;
    specialMissionList->removeFromParent();
    specialMissionList = nullptr;
}

void MapBackGroundLayer::showDaoJuInfo() {
    // The item the passed hidden level handed out: the atom bomb or Lei Feng.
    UserData* user = UserData::sharedUserData();
    for (const std::string& id : GuanKa::get_hide()) {
        GuanKa* hidden = GuanKa::getone(id);
        if (!hidden || !user->isPassed(id)) continue;
        int kind = -1;
        if (hidden->gift.count(UserData::ATOM)) kind = 0;
        // Tested second, so a level that gives both items is introduced as kind 1. A level with
        // neither leaves -1 and the search goes on; the first passed level with an item ends it.
        if (hidden->gift.count(UserData::LEIFENG)) kind = 1;
        if (kind < 0) continue;
        IntroduceBoxDialog* box = IntroduceBoxDialog::create();
        if (!box) return;
        box->initialize(kind);
        addChild(box, DIALOG_Z);
        return;
    }
    // No item to introduce: the tap goes on to the entry dialog.
    showReadyToFindPanel();
}
