/*
 * Builds one theme's levels as a row of stations joined by rotated strips, and turns touches into
 * either a sideways drag or a tap on a station. initData picks the theme and creates the stations,
 * initUIView places them in the node tree and measures the band, and init then adds the marker. A
 * tap writes the chosen level to Config before sending its event, because the listener reads it
 * from there. The walk and the station effects are driven from outside by LittleMapLayer.
 */
#include "View/Map/LittleMapBackLayer.h"

#include <cmath>
#include <cstdlib>

#include "View/Map/MapBackGuankaMissions.h"
#include "View/Map/PlayerView.h"
#include "services/events/ComEventDispacher.h"
#include "services/events/NotificationNames.h"
#include "data/Config.h"
#include "data/GuanKa.h"
#include "data/Theme.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "engine/core/Touch.h"
#include "player/UserData.h"

namespace {

constexpr float DESIGN_WIDTH = 800.0f;
constexpr float BAND_HEIGHT = 480.0f;
constexpr float STRIP_WIDTH = 11.0f;
constexpr float WALK_EASE_RATE = 7.2f;

const std::string& atId() { return UserData::sharedUserData()->getAtId(); }

}  // namespace

LittleMapBackLayer* LittleMapBackLayer::create() {
    return eng::createChecked<LittleMapBackLayer>();
}

LittleMapBackLayer::~LittleMapBackLayer() { removeAllChildrenWithCleanup(true); }

bool LittleMapBackLayer::init() {
    if (!eng::LayerColor::initWithColor(eng::Color4B(0, 0, 0, 200))) return false;
    // The order matters: initUIView draws the stations made by initData and sets contentWidth,
    // which the content size below needs.
    initData();
    initUIView();

    marker = PlayerView::create();
    if (MapPoint* at = getMapPointById(atId())) {
        marker->setPosition(at->getPosition().x, at->getPosition().y);
    } else {
        // The current level may not be on this band; the marker then stays hidden until
        // playerMoveTo shows it.
        marker->setVisible(false);
    }
    addChild(marker, MARKER_Z);

    setContentSize(eng::Size(contentWidth, BAND_HEIGHT));
    setTouchEnabled(true);
    return true;
}

void LittleMapBackLayer::initData() {
    const std::string& sel = Config::selectedGuankaId;
    themeId = sel;
    // The selected id can be a theme or a level. A number above 100 is looked up as a level and
    // replaced by its theme, while "3" is used as the theme id directly. An unknown level leaves
    // themeId empty.
    if (std::atoi(sel.c_str()) > 100) {
        GuanKa* level = GuanKa::getone(sel);
        themeId = level ? level->theme : std::string();
        Config::selectedThemeId = themeId;
    }
    mapPoints = GuanKa::get_mapCCPoints2(themeId);
    Theme* theme = Theme::getone(themeId);
    stations.clear();
    stations.reserve(mapPoints.size());
    if (!theme) return;
    for (const auto& point : mapPoints) {
        MapBackGuankaMissions* station = MapBackGuankaMissions::create(point.get(), theme);
        // A skipped station leaves stations shorter than mapPoints, so the same index need not
        // mean the same level in both; look up by id instead.
        if (!station) continue;
        station->setAnchorPoint(eng::Vec2(0, 0));
        station->setPosition(point->getPosition().x, point->getPosition().y);
        stations.emplace_back(station);
    }
}

void LittleMapBackLayer::initUIView() {
    eng::Texture2D* strip = eng::TextureCache::getInstance().addImage("blocks/little_map_tiao.png");
    // Written as i + 1 < size because size() - 1 would wrap around for an empty vector. The last
    // station has no outgoing strip and is added after the loop.
    for (std::size_t i = 0; i + 1 < stations.size(); ++i) {
        const eng::Vec2 from = stations[i]->getPosition();
        const eng::Vec2 to = stations[i + 1]->getPosition();
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // The strip grows upwards from its anchor; turned clockwise by this
        // angle it points at the next station.
        const float angle = std::atan2(dx, dy);
        if (strip) {
            // The strip is cut to the exact distance between the two stations. For a step of dx
            // 100 and dy 0 it is 100 long and turned by 90 degrees.
            eng::Sprite* path = eng::Sprite::createWithTexture(strip, eng::Rect(0, 0, STRIP_WIDTH, length));
            path->setAnchorPoint(eng::Vec2(0.5f, 0));
            path->setPosition(from);
            path->setRotation(angle * 180.0f / static_cast<float>(M_PI));
            addChild(path);
        }
        addChild(stations[i].get());
    }
    if (!stations.empty()) {
        addChild(stations.back().get());
        // Leaves 100 units beyond the last station, so one at x 1500 gives a band 1600 wide.
        contentWidth = stations.back()->getPosition().x + 100;
    } else {
        // A theme without little-map levels: an empty band one screen wide.
        contentWidth = DESIGN_WIDTH;
    }
}

void LittleMapBackLayer::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, TOUCH_PRIORITY, true);
}

// With a band of 1600 the result stays between -800 and 0. For a band narrower than the design
// width the second test wins: 500 wide gives 300 for x = 0, which puts its right end at 800.
float LittleMapBackLayer::clampedX(float x) const {
    if (x > 0) x = 0;
    if (x < DESIGN_WIDTH - contentWidth) x = DESIGN_WIDTH - contentWidth;
    return x;
}

bool LittleMapBackLayer::hitTestObject(const eng::Touch* touch, const eng::Node* sprite) {
    if (!touch || !sprite) return false;
    // Testing in the sprite's own space takes the band's scroll and the station's scale into
    // account without extra arithmetic.
    const eng::Vec2 p = sprite->convertTouchToNodeSpace(touch);
    const eng::Size size = sprite->getContentSize();
    return eng::Rect(0, 0, size.width, size.height).containsPoint(p);
}

bool LittleMapBackLayer::touchBegan(eng::Touch* touch) {
    // One finger drives the band; a second one is still taken so the world
    // map beneath never sees it.
    if (!tapOrDrag.begin(touch)) return true;
    moved = false;
    touchedStation = nullptr;
    // The first station hit wins, so overlapping pictures resolve in band order.
    for (const auto& station : stations) {
        if (hitTestObject(touch, station->getImageSprite())) {
            touchedStation = station.get();
            touchedStation->setScale(PRESSED_SCALE);
            break;
        }
    }
    touchStartX = touch->getLocation().x;
    return true;
}

void LittleMapBackLayer::touchMoved(eng::Touch* touch) {
    if (!tapOrDrag.follows(touch)) return;
    // Once set, moved stays set until the next touch begins, so a finger that drags away and comes
    // back does not open a level.
    if (tapOrDrag.move(touch)) moved = true;
    // The band follows the finger from the first movement, even while the touch still counts as a
    // tap.
    const float nx = clampedX(getPositionX() + touch->getDelta().x);
    setPosition(nx, 0);
}

void LittleMapBackLayer::touchEnded(eng::Touch* touch) {
    if (!tapOrDrag.follows(touch)) return;
    if (!tapOrDrag.end(touch)) moved = true;
    MapBackGuankaMissions* station = touchedStation;
    // Cleared before the early returns below, so no later touch finds a stale station.
    touchedStation = nullptr;
    if (!station) return;
    station->setScale(1.0f);
    if (moved) return;
    GuanKa* level = GuanKa::getone(station->getId());
    // Checked ahead of the passed test, so a locked gift level asks for its unlock even when it is
    // the current one.
    if (station->getIsRewardMisstion() && level && level->islocked()) {
        eng::NotificationCenter::getInstance().postNotification(NOTIFY_AWARD_LEVEL_UNLOCK, station);
        return;
    }
    // A tap on a level that is neither passed nor current falls through without effect.
    if (UserData::sharedUserData()->isPassed(station->getId()) || station->getId() == atId()) {
        Config::selectedGuankaId = station->getId();
        ComEventDispacher::getInstance()->dispachEvent(EVENT_LITTLE_MAP_READY_PANEL);
    }
}

void LittleMapBackLayer::touchCancelled(eng::Touch* touch) {
    eng::log("little map: a touch on the band was cancelled");
    if (!tapOrDrag.follows(touch)) return;
    tapOrDrag.reset();
    // Nothing is opened, but the pressed station must not stay pressed.
    if (touchedStation) touchedStation->setScale(1.0f);
    touchedStation = nullptr;
}

// ---- the marker ----------------------------------------------------------------------

void LittleMapBackLayer::playerMoveTo(int x, int y, bool ride, int vehicle) {
    // Kept until playerMoveOver, which has no arguments and needs to know whether a vehicle must
    // be changed back.
    trafficMove = ride;
    if (ride) marker->changeTo(vehicle);
    marker->setVisible(true);
    // The walk lasts as long as the camera move LittleMapLayer starts beside it: 5 seconds each,
    // though with different easing rates.
    marker->runAction(eng::Sequence::create(
        eng::EaseInOut::create(eng::MoveTo::create(WALK_SECONDS, eng::Vec2(x, y)), WALK_EASE_RATE),
        eng::CallFunc::create(this, callfunc_selector(LittleMapBackLayer::playerMoveOver)), nullptr));
}

void LittleMapBackLayer::playerMoveOver() {
    if (trafficMove) marker->changeBack();
}

// ---- the stations --------------------------------------------------------------------

MapPoint* LittleMapBackLayer::getMapPointById(const std::string& id) const {
    for (const auto& point : mapPoints)
        if (point->getid() == id) return point.get();
    return nullptr;
}

MapBackGuankaMissions* LittleMapBackLayer::getStation(const std::string& id) const {
    for (const auto& station : stations)
        if (station->getId() == id) return station.get();
    return nullptr;
}

// Compares the selected level, not the player's current one; LittleMapLayer::showStar makes them
// equal before asking.
bool LittleMapBackLayer::isLastMisson() const {
    return !mapPoints.empty() && mapPoints.back()->getid() == Config::selectedGuankaId;
}

void LittleMapBackLayer::showStar(const std::string& id) {
    if (MapBackGuankaMissions* station = getStation(id)) station->showResult();
}

void LittleMapBackLayer::showOpen(const std::string& id) {
    if (MapBackGuankaMissions* station = getStation(id)) station->showOpenEffect();
}

void LittleMapBackLayer::showRewardMissionLock(const std::string& id) {
    if (MapBackGuankaMissions* station = getStation(id)) station->showRewardMissionLock();
}

void LittleMapBackLayer::updateMissionCircle() {
    // Visits the whole row so that the effect leaves the old station in the same pass that gives
    // it to the new one.
    for (const auto& station : stations) {
        if (station->getId() == atId()) {
            station->showAtPointEffect();
        } else {
            station->hideAtPointEffect();
        }
    }
}
