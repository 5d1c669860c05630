/*
 * Shows the world map as a sliding row of theme panels, building those near the window and
 * dropping those that leave it. The constructor loads the theme table, initlize builds the first
 * panels and the scenery from the layer's position and scale at that time, and scrollViewDidScroll
 * must then follow each change of position. themeViews and themeBgs run in parallel from left to
 * right, and their ends decide what is added, dropped or loaded ahead. Calls for a level are
 * passed on to the panels that exist at the moment.
 */
#include "View/Map/MapBackGroundController.h"

#include <cstdlib>

#include "View/Map/MapBackGuankaMissions.h"
#include "View/Map/MapScenery.h"
#include "View/Map/PlayerView.h"
#include "View/Map/ThemeMapView.h"
#include "data/GuanKa.h"
#include "data/Theme.h"
#include "engine/core/Actions.h"
#include "engine/core/AsyncImageLoader.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "engine/widgets/LabelTTF.h"
#include "player/UserData.h"

// Slot i holds the theme with id i + 1, so slot 0 is theme "1". A panel's getId() is used as an
// index into this table, and a slot is null where no theme was found.
Theme* g_pThemeArr[20] = {};

namespace {
constexpr int FOG_Z = 500;
constexpr int BACKGROUND_Z = -100;
constexpr int PLAYER_Z = 100;
constexpr int GRASS_Z = 50;
constexpr int MOUNTAIN_Z = -2;
constexpr int CLOUD_Z = -1;
constexpr int END_SIGN_Z = 10000;
constexpr float PLAYER_MOVE_SECONDS = 1.0f;
}  // namespace

MapBackGroundController* MapBackGroundController::create() {
    return eng::createChecked<MapBackGroundController>();
}

MapBackGroundController::MapBackGroundController() {
    for (int i = 0; i < THEME_COUNT; ++i) g_pThemeArr[i] = Theme::getone(std::to_string(i + 1));
    Theme::getlist();  // makes sure allwidth is known
    const float h = eng::Director::getInstance()->getWinSize().height;
    worldSize = eng::Size(static_cast<float>(Theme::allwidth), static_cast<float>(static_cast<int>(h)));
}

// The pictures of panels this map will not show any more are not worth decoding.
MapBackGroundController::~MapBackGroundController() { eng::AsyncImageLoader::getInstance().cancelPreloads(); }

bool MapBackGroundController::init() { return eng::Layer::init(); }

void MapBackGroundController::initlize() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // The layer moves left as the map scrolls, so a position of -1200 means the window's left edge
    // is 1200 into the scaled map.
    scrollOffset = -getPositionX();
    fog = MapMiwu::create();
    fog->setAnchorPoint(eng::Vec2(0, 0));
    addChild(fog, FOG_Z);

    const float s = getScale();
    // Panels are appended in table order, which is what makes front() the left end and back() the
    // right end for the scrolling code.
    for (Theme* theme : g_pThemeArr) {
        if (!theme) continue;
        const float bx = theme->get_bgCCPoint().x;
        // Keeps themes that overlap the window. At scale 1, with offset 1200 and a window of 800,
        // a theme from 800 to 1600 passes because 1600 >= 1200 and 800 <= 2000.
        if ((bx + static_cast<float>(theme->width)) * s >= scrollOffset && bx * s <= scrollOffset + win.width)
            addTheme(theme, false);
    }

    player = PlayerView::create();
    const PointF at = UserData::sharedUserData()->get_At_Point();
    player->setPosition(at.x, at.y);
    addChild(player, PLAYER_Z);

    grass = GrassView::create();
    grass->setAnchorPoint(eng::Vec2(0, 0));
    addChild(grass, GRASS_Z);

    mountain = MapMountain::create();
    mountain->setAnchorPoint(eng::Vec2(0, 0));
    mountain->setPositionY(win.height * 0.2f);
    addChild(mountain, MOUNTAIN_Z);

    cloud = MapCloud::create();
    cloud->setAnchorPoint(eng::Vec2(0, 0));
    cloud->setPosition(0, 0);
    addChild(cloud, CLOUD_Z);

    endSign = eng::Sprite::create("blocks/Bgs/theme20/1.png");
    // An empty sprite replaces a picture that failed to load, so the calls below have a node to
    // work on.
    if (!endSign) endSign = eng::Sprite::create();
    // The height is a share of the window: 295 on a window 480 high, about 393 on one of 640.
    endSign->setPosition(static_cast<float>(Theme::allwidth) - 80, win.height * 295 / 480);
    endSign->setOpacity(153);
    addChild(endSign, END_SIGN_Z);
    // Comes last because it starts from the ends of themeViews, which the loop above has filled.
    prefetchNeighbours();
}

void MapBackGroundController::prefetchNeighbours() {
    if (themeViews.empty()) return;
    eng::AsyncImageLoader& loader = eng::AsyncImageLoader::getInstance();
    // With panels 3 to 5 shown, the candidates are 2 and 6. Indexes beyond either end of the table
    // are skipped.
    for (int index : {themeViews.front()->getId() - 1, themeViews.back()->getId() + 1}) {
        if (index < 0 || index >= THEME_COUNT || prefetched[index] || !g_pThemeArr[index]) continue;
        // Marked before loading, because scrolling calls this again and again and the same theme
        // must not be queued twice.
        prefetched[index] = true;
        for (const std::string& file : ThemeMapView::pictureFiles(g_pThemeArr[index])) loader.preload(file);
        // Station numbers are rendered text: drawing them all in the frame a
        // panel comes in would stop that frame.
        if (const GuanKa::MapPointArray* points = GuanKa::get_mapCCPoints(g_pThemeArr[index]->id)) {
            for (const auto& point : *points) {
                GuanKa* level = GuanKa::getone(point->getid());
                if (level && !level->indexNumber.empty())
                    labelsToWarm.emplace_back(level->indexNumber, MapBackGuankaMissions::numberFontSize(level->id));
            }
        }
    }
    if (!labelsToWarm.empty()) schedule(schedule_selector(MapBackGroundController::streamAhead));
}

void MapBackGroundController::streamAhead(float) {
    if (!labelsToWarm.empty()) {
        // Taken as a copy, since pop_back destroys the entry before the text is used.
        const auto [text, size] = labelsToWarm.back();
        // One label per call spreads the cost over many frames; the last one queued is drawn
        // first.
        labelsToWarm.pop_back();
        eng::LabelTTF::create(text, MapBackGuankaMissions::NUMBER_FONT, size);  // kept by the text cache
    }
    // The step stops itself once the queue is empty, and prefetchNeighbours schedules it again
    // when new labels arrive.
    if (labelsToWarm.empty()) unschedule(schedule_selector(MapBackGroundController::streamAhead));
}

ThemeMapView* MapBackGroundController::addTheme(Theme* theme, bool atFront) {
    ThemeMapView* view = ThemeMapView::create(theme);
    ThemeMapBg* bg = ThemeMapBg::create(theme);
    // Both nodes are checked before either is added, so a failure leaves the two vectors at equal
    // length.
    if (!view || !bg) return nullptr;
    const PointF b = theme->get_bgCCPoint();
    view->setAnchorPoint(eng::Vec2(0, 0));
    view->setPosition(b.x, b.y);
    addChild(view, view->getZOrder());  // the panel of the player's theme raised itself
    bg->setAnchorPoint(eng::Vec2(0, 0));
    bg->setPosition(b.x, b.y);
    addChild(bg, BACKGROUND_Z);
    // The caller names the end at which the theme belongs; a wrong flag would break the
    // left-to-right order that dropFirst and dropLast rely on.
    if (atFront) {
        themeViews.insert(themeViews.begin(), view);
        themeBgs.insert(themeBgs.begin(), bg);
    } else {
        themeViews.push_back(view);
        themeBgs.push_back(bg);
    }
    return view;
}

// Needs at least one panel, which scrollViewDidScroll checks. The panel and its background go
// together so that the vectors stay in step.
void MapBackGroundController::dropFirst() {
    ThemeMapView* view = themeViews.front();
    view->removeAllChildrenWithCleanup(true);
    removeChild(view, true);
    themeViews.erase(themeViews.begin());
    if (!themeBgs.empty()) {
        removeChild(themeBgs.front(), true);
        themeBgs.erase(themeBgs.begin());
    }
}

void MapBackGroundController::dropLast() {
    ThemeMapView* view = themeViews.back();
    view->removeAllChildrenWithCleanup(true);
    removeChild(view, true);
    themeViews.pop_back();
    if (!themeBgs.empty()) {
        removeChild(themeBgs.back(), true);
        themeBgs.pop_back();
    }
}

// Each end changes by at most one panel per call, so a long jump takes several calls to settle.
void MapBackGroundController::scrollViewDidScroll() {
    const float w = eng::Director::getInstance()->getWinSize().width;
    const float s = getScale();
    scrollOffset = -getPositionX();

    if (themeViews.empty()) {
        // A jump of more than a window dropped every panel: start again from
        // the theme under the left edge of the window.
        for (Theme* theme : g_pThemeArr) {
            // Takes the first theme whose right edge lies beyond the window's left edge; the
            // right-hand block below can add its neighbour in the same call.
            if (theme && (theme->get_bgCCPoint().x + static_cast<float>(theme->width)) * s > scrollOffset) {
                addTheme(theme, false);
                break;
            }
        }
    } else {
        ThemeMapView* first = themeViews.front();
        const float left = first->getPositionX();
        // At scale 1 a first panel from 0 to 800 is dropped at offset 800 but kept at 799. If
        // there is a gap on its left instead, the previous theme is put in front, unless this is
        // already theme 0.
        if ((left + static_cast<float>(first->getWidth())) * s <= scrollOffset) {
            dropFirst();
        } else if (left * s > scrollOffset && first->getId() != 0) {
            addTheme(g_pThemeArr[first->getId() - 1], true);
        }
    }
    // Tested again because dropFirst may just have removed the last remaining panel.
    if (!themeViews.empty()) {
        ThemeMapView* last = themeViews.back();
        const float left = last->getPositionX();
        // The mirror of the left end: with a window of 800 and offset 800, a panel starting at
        // 1600 is dropped, while one ending before 1600 gets its right neighbour.
        if (left * s >= scrollOffset + w) {
            dropLast();
        } else if (scrollOffset + w > (left + static_cast<float>(last->getWidth())) * s &&
                   last->getId() != THEME_COUNT - 1) {
            addTheme(g_pThemeArr[last->getId() + 1], false);
        }
    }

    prefetchNeighbours();
    // The offset is divided by the scale to get layer units, hence the guard against zero. At
    // scale 1 and offset 200 the grass goes to -300, the mountains to 264 and the clouds to 304,
    // on top of the layer's own -200, so the three drift at different speeds.
    if (s != 0) {
        if (grass) grass->setPositionX(-scrollOffset / s * 1.5f);
        if (mountain) mountain->setPositionX(scrollOffset / s * 1.32f);
        if (cloud) cloud->setPositionX(scrollOffset / s * 1.52f);
    }
}

// ---- the figure --------------------------------------------------------------

void MapBackGroundController::playerMoveTo(int x, int y, bool traffic, int vehicle) {
    if (!player) return;
    trafficMove = traffic;
    if (traffic) player->changeTo(vehicle);
    player->movingStatus();
    // Ends a walk still under way, whose closing callback would otherwise run in the middle of the
    // new one.
    player->stopAllActions();
    player->runAction(eng::Sequence::create(
        eng::EaseInOut::create(eng::MoveTo::create(PLAYER_MOVE_SECONDS, eng::Vec2(static_cast<float>(x),
                                                                                   static_cast<float>(y))),
                               1.2f),
        eng::CallFunc::create(this, callfunc_selector(MapBackGroundController::playerMoveOver)), nullptr));
}

void MapBackGroundController::playerMoveOver() {
    if (!player) return;
    player->stayOnMissionStatus();
    if (trafficMove) player->changeBack();
    // Reset so that a later walk on foot does not change the figure back from a vehicle.
    trafficMove = false;
}

// ---- forwards to the panels -----------------------------------------------------

void MapBackGroundController::showOpen(const std::string& id) {
    // Panels outside the window do not exist, so a level on one of them gets no effect from this
    // or the similar calls below.
    for (ThemeMapView* view : themeViews) view->showOpen(id);
}
void MapBackGroundController::showStar(const std::string& id) {
    for (ThemeMapView* view : themeViews) view->showStar(id);
}
void MapBackGroundController::showRewardMissionLock(const std::string& id) {
    for (ThemeMapView* view : themeViews) view->showRewardMissionLock(id);
}
void MapBackGroundController::showHideMissionClose(const std::string& id) {
    for (ThemeMapView* view : themeViews) view->showCloseHideMission(id);
}
void MapBackGroundController::updateMissionCircle() {
    for (ThemeMapView* view : themeViews) view->updateMissionCircle();
}
void MapBackGroundController::updataMissionBG() {
    for (ThemeMapView* view : themeViews) view->updataMissionBG();
}
void MapBackGroundController::setMissionSize(int n) {
    for (ThemeMapView* view : themeViews) view->setMissionSize(n);
}

// Returns null when the level's theme has no panel at present, so callers must expect that even
// for a valid level.
MapBackGuankaMissions* MapBackGroundController::getMissionByGuanKa(GuanKa* level) const {
    if (!level) return nullptr;
    for (ThemeMapView* view : themeViews)
        if (view->getThemeId() == level->theme) return view->getMissionByGuanKaId(level->id);
    return nullptr;
}

void MapBackGroundController::showMiwuEffect() {
    GuanKa* current = GuanKa::getone(UserData::sharedUserData()->getAtId());
    Theme* theme = current ? Theme::getone(current->theme) : nullptr;
    if (!theme || !fog) return;
    // The fog moves right by the width of the current level's theme: 1000 for a theme that wide,
    // 761.4 if it is theme "3". The move is relative, so repeated calls add up.
    float by = static_cast<float>(theme->width);
    if (theme->id == "3") by *= 0.7614f;  // the candy theme's fog edge sits inside its panel
    fog->runAction(eng::MoveBy::create(1.0f, eng::Vec2(by, 0)));
}
