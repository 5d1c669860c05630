/*
 * Builds the panel of one theme and turns touches on it into notifications and events; it opens no
 * dialog itself. The constructor takes the station points and the sign board's area, then init
 * stacks pictures, decorations and stations in that order. touchBegan remembers the pressed
 * station, touchEnded tells a tap from a drag, and stationTapped or boardTapped decides what the
 * tap means. The remaining calls mostly find stations by level id in the stations list, which
 * holds its own reference to each one.
 */
#include "View/Map/ThemeMapView.h"

#include <cmath>
#include <cstdlib>

#include "View/Map/MapBackGuankaMissions.h"
#include "app/AudioHelper.h"
#include "app/SoundEffects.h"
#include "services/events/ComEventDispacher.h"
#include "services/events/NotificationNames.h"
#include "services/host/BiTexts.h"
#include "services/host/HostBridge.h"
#include "app/texts/SceneFileFactory.h"
#include "app/texts/SceneFileTimes.h"
#include "data/Config.h"
#include "data/T_String.h"
#include "data/Theme.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/Touch.h"
#include "player/UserData.h"

namespace {

// A background picture 900 points wide covers 600 points of the panel.
constexpr float PANEL_SCALE = 2.0f / 3.0f;
const std::string DECORATIONS = "Scenebook/mapEffects/dianzhui/";

// x and y are the corner with the smallest coordinates, w and h the extent from there. Row n - 1
// belongs to theme n.
struct Board {
    float x, y, w, h;
};
// The sign board of each theme, in panel points; a tap on it replays the story.
const Board BOARDS[20] = {{149, 117, 214, 300}, {420, 190, 293, 239}, {704, 189, 188, 214}, {276, 33, 218, 119},
                          {132, 186, 161, 164}, {191, 107, 240, 202}, {228, 182, 139, 160}, {134, 96, 189, 245},
                          {217, 109, 254, 225}, {24, 139, 326, 230},  {7, 194, 229, 215},   {11, 100, 145, 200},
                          {285, 155, 259, 205}, {133, 197, 326, 180}, {38, 192, 200, 188},  {26, 95, 268, 224},
                          {236, 135, 152, 230}, {312, 152, 210, 225}, {249, 113, 220, 260}, {162, 240, 354, 135}};

// The position is that of the picture's lower left corner, as cornerSprite sets the anchor to (0,
// 0).
struct Picture {
    const char* file;
    float x, y;
};
struct PanelPictures {
    const char* base;
    Picture extra;    // added before the overlay; null file for none
    Picture overlay;  // null file for none
};
// Under "blocks/Bgs/" except the overlay of theme 10, the board of the last real theme.
const PanelPictures PICTURES[20] = {
    {"theme1/01_05.png", {nullptr, 0, 0}, {"theme1/01_03.png", 147, 234}},
    {"theme2/2_03.png", {nullptr, 0, 0}, {"theme2/2_02.png", 413, 248}},
    {"theme3/3_04.png", {nullptr, 0, 0}, {"theme3/3_03.png", 479, 354}},
    {"theme4/4_04.png", {nullptr, 0, 0}, {"theme4/4_02.png", 0, 360}},
    {"theme5/5_05.png", {nullptr, 0, 0}, {"theme5/5_03.png", 123, 275}},
    {"theme6/6_02.png", {nullptr, 0, 0}, {nullptr, 0, 0}},
    {"theme7/7_05.png", {"theme7/7_02.png", 0, 255}, {"theme7/7_04.png", 921, 258}},
    {"theme8/8_04.png", {nullptr, 0, 0}, {"theme8/8_02.png", 82, 292}},
    {"theme9/9_05.png", {nullptr, 0, 0}, {"theme9/9_03.png", 245, 332}},
    {"theme10/10_07.png", {"theme10/10_05.png", 113, 302}, {"/blocks/guideBoardFinal.png", 10, 83}},
    {"theme11/11_04.png", {nullptr, 0, 0}, {"theme11/11_02.png", 64, 316}},
    {"theme12/12_04.png", {nullptr, 0, 0}, {"theme12/12_02.png", 0, 270}},
    {"theme13/13_06.png", {nullptr, 0, 0}, {"theme13/13_03.png", 310, 330}},
    {"theme14/14_06.png", {nullptr, 0, 0}, {"theme14/14_03.png", 220, 380}},
    {"theme15/15_02.png", {nullptr, 0, 0}, {nullptr, 0, 0}},
    {"theme16/16.png", {nullptr, 0, 0}, {nullptr, 0, 0}},
    {"theme17/17.png", {nullptr, 0, 0}, {nullptr, 0, 0}},
    {"theme18/18_06.png", {nullptr, 0, 0}, {"theme18/18_04.png", 300, 330}},
    {"theme19/19_06.png", {nullptr, 0, 0}, {"theme19/19_03.png", 300, 300}},
    {"theme20/20_02.png", {nullptr, 0, 0}, {"theme20/1.png", 460, 260}},
};

// A leading slash marks a path that is already complete: "/blocks/guideBoardFinal.png" only loses
// its slash, while "theme1/01_05.png" becomes "blocks/Bgs/theme1/01_05.png".
std::string picturePath(const char* file) {
    return file[0] == '/' ? std::string(file + 1) : "blocks/Bgs/" + std::string(file);
}

// Returns null when the picture cannot be made; callers then leave it out.
eng::Sprite* cornerSprite(const std::string& file, float x, float y, float scale) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(eng::Vec2(0, 0));
    sprite->setPosition(x, y);
    sprite->setScale(scale);
    return sprite;
}

// Without a current level the answer is 0, so every theme from 1 on counts as not reached.
int currentThemeNumber() {
    GuanKa* current = GuanKa::getone(UserData::sharedUserData()->getAtId());
    return current ? std::atoi(current->theme.c_str()) : 0;
}

eng::StringObject* falseFlag() { return eng::StringObject::create("false"); }

}  // namespace

bool hitTestObject(const eng::Touch* touch, const eng::Node* node) {
    if (!touch || !node) return false;
    // A node shrunk to nothing (stations hidden behind a dialog) is never hit.
    for (const eng::Node* n = node; n; n = n->getParent())
        if (n->getScaleX() == 0 || n->getScaleY() == 0) return false;
    // The test runs in the node's own coordinates, so its position and scale and those of its
    // parents are taken into account. A scale of zero could not be inverted for this, another
    // reason for the loop above.
    const eng::Vec2 p = node->convertTouchToNodeSpace(touch);
    const eng::Size size = node->getContentSize();
    return eng::Rect(0, 0, size.width, size.height).containsPoint(p);
}

// Not a plain query: the first time it finds a passed hidden level it stores the mark and returns
// true, and from then on it returns false. Call it only where a true answer is acted on at once.
bool isShowDaojuInfo() {
    UserData* user = UserData::sharedUserData();
    if (user->getAttrValue("showed_daoju_info") == 1) return false;
    for (const std::string& id : GuanKa::get_hide()) {
        if (user->isPassed(id)) {
            user->setAttrValue("showed_daoju_info", 1);
            return true;
        }
    }
    return false;
}

ThemeMapView* ThemeMapView::create(Theme* theme) {
    return eng::createChecked<ThemeMapView>(theme);
}

ThemeMapView::ThemeMapView(Theme* theme) : theme(theme) {
    if (theme) {
        // The points are copied into the panel; a theme without any simply gets no stations.
        if (const GuanKa::MapPointArray* points = GuanKa::get_mapCCPoints(theme->id)) mapPoints = *points;
        bounds = eng::Rect(0, 0, static_cast<float>(theme->width), static_cast<float>(theme->height));
        const int n = std::atoi(theme->id.c_str());
        // The tables have 20 rows, so the id is checked before it becomes an index: theme 1 reads
        // row 0, theme 20 row 19.
        if (n >= 1 && n <= 20) {
            const Board& b = BOARDS[n - 1];
            boardOrigin = eng::Vec2(b.x, b.y);
            boardWidth = b.w;
            boardHeight = b.h;
        }
    }
    // The destructor undoes both this registration and the preloading below, so they stay balanced
    // even when init fails.
    eng::NotificationCenter::getInstance().addObserver(this, callfuncO_selector(ThemeMapView::setScrollViewDiaplay),
                                                       NOTIFY_SET_SCROLL_VIEW_DISPLAY);
    AudioHelper::preloadEffect(SoundEffects::MAP_BOMB);
}

ThemeMapView::~ThemeMapView() {
    eng::NotificationCenter::getInstance().removeObserver(this, NOTIFY_SET_SCROLL_VIEW_DISPLAY);
    // The children leave first, while the references taken in init still keep the stations alive;
    // the releases below then give those up.
    removeAllChildrenWithCleanup(true);
    for (MapBackGuankaMissions* station : stations) station->release();
    stations.clear();
    auto& frames = eng::SpriteFrameCache::getInstance();
    // The frames are dropped only after the children that draw with them are gone. Only themes 1
    // and 2 have frames to drop here.
    if (theme && theme->id == "1") {
        frames.removeSpriteFramesFromFile("sbResources/motianlun/DT_motianlun.plist");
        frames.removeSpriteFramesFromFile("sbResources/hudie/hudie.plist");
        frames.removeSpriteFramesFromFile("sbResources/qizi/qizi.plist");
    } else if (theme && theme->id == "2") {
        frames.removeSpriteFramesFromFile("sbResources/penquan/penquan.plist");
        frames.removeSpriteFramesFromFile("sbResources/reqiqiubaozha/haiou.plist");
    }
    AudioHelper::unloadEffect(SoundEffects::MAP_BOMB);
}

bool ThemeMapView::init() {
    // A null theme ends the creation here, which is why the methods below use theme without a
    // check.
    if (!eng::Layer::init() || !theme) return false;
    setContentSize(bounds.size);
    // Lifts the player's panel above its neighbours, so effects reaching over the edge are not
    // covered.
    if (std::atoi(theme->id.c_str()) == currentThemeNumber()) setZOrder(CURRENT_THEME_Z);
    initBg();
    // The decorations go up before the stations so that no windmill or
    // balloon hides a station; those meant to be in front say so by z order.
    initDianZhui();
    for (const auto& point : mapPoints) {
        MapBackGuankaMissions* station = MapBackGuankaMissions::create(point.get(), theme);
        // A point that yields no station is skipped, so stations may be shorter than mapPoints.
        if (!station) continue;
        station->setAnchorPoint(eng::Vec2(0, 0));
        station->setPosition(point->getPosition().x, point->getPosition().y);
        // The station is not a child yet at this point; this reference keeps it alive until the
        // destructor releases it.
        station->retain();
        stations.push_back(station);
    }
    // Hidden doors and their buildings are wide: drawn first, so the
    // neighbouring stations stay in sight in front of them.
    for (bool hidden : {true, false}) {
        for (MapBackGuankaMissions* station : stations)
            if (station->getIsHideMisstion() == hidden) addChild(station);
    }
    setTouchEnabled(true);
    return true;
}

int ThemeMapView::getId() const { return std::atoi(theme->id.c_str()) - 1; }
const std::string& ThemeMapView::getThemeId() const { return theme->id; }
int ThemeMapView::getWidth() const { return theme->width; }
int ThemeMapView::getHeight() const { return theme->height; }

// ---- pictures ----------------------------------------------------------------

std::vector<std::string> ThemeMapView::pictureFiles(const Theme* theme) {
    // Has to be kept in step with initBg, which draws these pictures, apart from the "blocks/bg"
    // strip added at the end. Theme 7 gives four files: base, extra, overlay and strip. Theme 20
    // gives thirteen: base, overlay, numbers 2 to 10, the sun and the strip.
    std::vector<std::string> files;
    const int n = theme ? std::atoi(theme->id.c_str()) : 0;
    if (n < 1 || n > 20) return files;
    const PanelPictures& pictures = PICTURES[n - 1];
    files.push_back(picturePath(pictures.base));
    if (pictures.extra.file) files.push_back(picturePath(pictures.extra.file));
    if (pictures.overlay.file) files.push_back(picturePath(pictures.overlay.file));
    if (n == 1) files.push_back("blocks/guideBoard.png");
    if (n == 20) {
        for (int d = 2; d <= 10; ++d) files.push_back("blocks/Bgs/theme20/" + std::to_string(d) + ".png");
        files.push_back("blocks/Bgs/theme20/sun.png");
    }
    files.push_back("blocks/bg" + theme->id + ".png");
    return files;
}

// The order of the calls is the drawing order, since all pictures share one z: base, extra, night
// sky or start sign, and the overlay on top.
void ThemeMapView::initBg() {
    const int n = std::atoi(theme->id.c_str());
    if (n < 1 || n > 20) return;
    const PanelPictures& pictures = PICTURES[n - 1];
    if (eng::Sprite* base = cornerSprite(picturePath(pictures.base), 0, 0, PANEL_SCALE)) addChild(base);
    if (pictures.extra.file) {
        if (eng::Sprite* extra = cornerSprite(picturePath(pictures.extra.file), pictures.extra.x, pictures.extra.y,
                                              PANEL_SCALE))
            addChild(extra);
    }
    if (n == 20) {
        // The night sky: scattered stars and planets, new every time the panel is built.
        for (int i = 0; i < 20; ++i) {
            const int d = T_String::irand(2, 9);
            const int x = T_String::irand(0, 570);
            const int y = T_String::irand(0, 460);
            if (eng::Sprite* star = cornerSprite("blocks/Bgs/theme20/" + std::to_string(d) + ".png",
                                                 static_cast<float>(x), static_cast<float>(y), 1.0f))
                addChild(star);
        }
        if (eng::Sprite* sun = eng::Sprite::create("blocks/Bgs/theme20/sun.png")) {
            sun->setPosition(410, 240);
            sun->setScale(PANEL_SCALE);
            addChild(sun);
        }
        // Picture 10 has a fixed place of its own and is not among the scattered ones, whose
        // numbers are drawn from 2 to 9.
        if (eng::Sprite* ten = cornerSprite("blocks/Bgs/theme20/10.png", 150, 300, PANEL_SCALE)) addChild(ten);
    }
    if (n == 1) {
        // The start sign goes up with the pictures, so the first station stands in front of it.
        if (eng::Sprite* board = eng::Sprite::create("blocks/guideBoard.png")) {
            board->setPosition(59, 84);
            board->setScale(0.6667f);
            addChild(board);
        }
    }
    if (pictures.overlay.file) {
        if (eng::Sprite* overlay = cornerSprite(picturePath(pictures.overlay.file), pictures.overlay.x,
                                                pictures.overlay.y, PANEL_SCALE))
            addChild(overlay);
    }
}

// Returns the effect already added, so that the caller can go on to scale it or keep it, as
// initDianZhui does with the balloon.
eng::Node* ThemeMapView::addEffect(const std::string& name, float x, float y, int z) {
    eng::Node* effect = SceneFileFactory::sharedSceneFileFactory()->createEffect(DECORATIONS + name);
    effect->setPosition(x, y);
    addChild(effect, z);
    return effect;
}

void ThemeMapView::initDianZhui() {
    const std::string& id = theme->id;
    if (id == "1") {
        // The negative z puts this one behind the background pictures.
        addEffect("motianlun.sbi", 30, 306, -1);
        addEffect("hudie.sbi", 200, 28);
        addEffect("hudie2.sbi", 210, 30);
        addEffect("qizi.sbi", 314, 364)->setScale(1.1f);
        // The high z keeps this one in front of the stations, although they are added later.
        addEffect("pugongying.sbi", 0, 250, 1000);
        addLiHuaNode();
    } else if (id == "2") {
        balloon = addEffect("reqiqiupiao.sbi", 40, 270);
        // Gives the balloon an area of 100 by 300 that hitTestObject can test; touchBegan relies
        // on it.
        balloon->setContentSize(eng::Size(100, 300));
        if (eng::Sprite* pool = eng::Sprite::create("blocks/shuichi.png")) {
            pool->setPosition(653, 60);
            addChild(pool);
        }
        addEffect("penquan.sbi", 650, 85);
        addEffect("fengche.sbi", 85, 180);
    } else if (id == "6") {
        addEffect("pugongying.sbi", 200, 250, 1000);
    } else if (id == "7") {
        addEffect("haiou.sbi", 350, 290);
    }
}

// Plays one burst and schedules its own next call, so a single call from initDianZhui keeps the
// fireworks going as long as the panel lives.
void ThemeMapView::addLiHuaNode() {
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("sbResources/DDT_lihua/lihuaziyuan.plist");
    const float h = eng::Director::getInstance()->getWinSize().height;
    const double r = drand48();
    // drand48 stays below 1, so the product is cut to 0, 1 or 2: 0.5 gives 1.5 and thus the middle
    // entry. The clamp merely keeps the index inside the arrays.
    int k = static_cast<int>(drand48() * 3);
    if (k > 2) k = 2;
    static const char* const names[3] = {"DDT_lihua_ZUO.sbi", "DDT_lihua_ZHONG.sbi", "DDT_lihua_YOU.sbi"};
    static const float xs[3] = {383, 510, 611};
    static const float ys[3] = {164, 167, 126};
    // Positions are given for a window height of 480 and grow with it: x 383 becomes 766 at height
    // 960.
    eng::Node* firework = addEffect(names[k], h * xs[k] / 480, h * ys[k] / 480);
    // Each burst leaves once it has played, so a panel left on screen does
    // not pile them up.
    const float length = SceneFileTimes::getseconds(DECORATIONS + names[k]);
    // An effect whose length is not known, reported as 0 or less, is removed after 2 seconds.
    firework->runAction(eng::Sequence::create(eng::DelayTime::create(length > 0 ? length : 2.0f),
                                              eng::RemoveSelf::create(), nullptr));
    // The wait lies between 2 and 6 seconds; r = 0.5 gives 4. It runs on the panel because the
    // firework, once removed, could not start the next one.
    runAction(eng::Sequence::create(eng::DelayTime::create(static_cast<float>(r * 4 + 2)),
                                    eng::CallFunc::create(this, callfunc_selector(ThemeMapView::addLiHuaNode)),
                                    nullptr));
}

void ThemeMapView::showQiqiuBomb() {
    // Visibility doubles as the mark that the balloon is still whole, so it bursts once; on panels
    // without a balloon nothing happens.
    if (!balloon || !balloon->isVisible()) return;
    balloon->setVisible(false);
    // Same spot as the balloon in initDianZhui; the two positions must change together.
    addEffect("reqiqiubaozha.sbi", 40, 270);
    AudioHelper::playEffect(SoundEffects::MAP_BOMB, false);
}

// ---- forwards to the stations ---------------------------------------------------

void ThemeMapView::showOpen(const std::string& id) {
    for (MapBackGuankaMissions* station : stations) {
        if (station->getId() != id) continue;
        setZOrder(CURRENT_THEME_Z);  // the gate plays over the neighbouring panels
        station->showOpenEffect();
    }
}

void ThemeMapView::showStar(const std::string& id) {
    for (MapBackGuankaMissions* station : stations)
        if (station->getId() == id) station->showResult();
}

void ThemeMapView::showRewardMissionLock(const std::string& id) {
    for (MapBackGuankaMissions* station : stations)
        if (station->getId() == id) station->showRewardMissionLock();
}

void ThemeMapView::showCloseHideMission(const std::string& id) {
    for (MapBackGuankaMissions* station : stations)
        if (station->getId() == id) station->showHideMissionClose();
}

void ThemeMapView::updateMissionCircle() {
    // Switches the effect on at the player's level and off at all others, so one call after the
    // level has changed also clears the old station.
    const std::string& at = UserData::sharedUserData()->getAtId();
    for (MapBackGuankaMissions* station : stations) {
        if (station->getId() == at) {
            station->showAtPointEffect();
        } else {
            station->hideAtPointEffect();
        }
    }
}

void ThemeMapView::updataMissionBG() {
    for (MapBackGuankaMissions* station : stations)
        if (station->getIsTrafficMisstion()) station->updatatraffic();
}

void ThemeMapView::setMissionSize(int n) {
    for (MapBackGuankaMissions* station : stations) station->setMissionSize(n);
}

// Null when the level has no station on this panel, so callers must check.
MapBackGuankaMissions* ThemeMapView::getMissionByGuanKaId(const std::string& id) const {
    for (MapBackGuankaMissions* station : stations)
        if (station->getId() == id) return station;
    return nullptr;
}

// Flips the flag and ignores the notification's object, so it stays right only with one
// notification for each opening and one for each closing.
void ThemeMapView::setScrollViewDiaplay(eng::Ref*) { listOpen = !listOpen; }

// ---- touches -------------------------------------------------------------------

void ThemeMapView::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, TOUCH_PRIORITY, true);
}

bool ThemeMapView::touchBegan(eng::Touch* touch) {
    if (tapOrDrag.isActive()) return false;  // one finger at a time
    moved = false;
    touchedStation = nullptr;
    // bounds starts at (0, 0) in panel coordinates, so the touch is converted before the test.
    if (!bounds.containsPoint(convertTouchToNodeSpace(touch))) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    if (listOpen) {
        // The hidden-level list covers the right edge, 130 wide at height 480 and 260 at 960. A
        // touch on it is refused here so that the list can have it.
        const float listWidth = win.height * 130 / 480;
        const eng::Rect list(win.width - listWidth, 0, listWidth, win.height);
        if (list.containsPoint(touch->getLocation())) return false;
        eng::NotificationCenter::getInstance().postNotification(NOTIFY_HIDE_SPECIAL_SCROLL_VIEW);
        // The touch is claimed but tapOrDrag has not begun, so touchEnded ignores it: it hides the
        // list and does nothing else.
        return true;
    }
    for (MapBackGuankaMissions* station : stations) {
        GuanKa* lv = GuanKa::getone(station->getId());
        // An unlocked hidden level is hit by its building and does not change size; otherwise the
        // station's own picture counts and shrinks or grows to the pressed scale. The first
        // station hit in list order wins.
        if (station->getIsHideMisstion() && lv && !lv->islocked() && hitTestObject(touch, station->getConstruction())) {
            touchedStation = station;
        } else if (hitTestObject(touch, station->getImageSprite())) {
            touchedStation = station;
            station->setScale(MapBackGuankaMissions::PRESSED_SCALE);
        }
        if (touchedStation) {
            if (station->isActive()) AudioHelper::playEffect(SoundEffects::BUTTON_CLICK, false);
            break;
        }
    }
    // The balloon bursts as the finger comes down, without waiting for a tap, and even if a
    // station was hit as well.
    if (theme->id == "2" && balloon && balloon->isVisible() && hitTestObject(touch, balloon)) showQiqiuBomb();
    tapOrDrag.begin(touch);
    return true;
}

void ThemeMapView::touchMoved(eng::Touch* touch) {
    // Once set, moved stays set until the next touch begins, so a finger that wanders off and
    // comes back still counts as a drag.
    if (tapOrDrag.move(touch)) moved = true;
}

void ThemeMapView::touchEnded(eng::Touch* touch) {
    if (!tapOrDrag.follows(touch)) return;
    const bool tap = tapOrDrag.end(touch);
    moved = moved || !tap;
    MapBackGuankaMissions* station = touchedStation;
    // Cleared before the tap is handled, so no pressed station is left over from this touch.
    touchedStation = nullptr;
    if (!station) {
        // The sign board gets the tap only if no station was under the finger.
        if (!moved) boardTapped(convertTouchToNodeSpace(touch));
        return;
    }
    // Comes before the drag test, because a dragged station must return to its normal size too.
    station->setScale(MapBackGuankaMissions::ICON_SCALE);
    if (moved) return;
    stationTapped(station);
}

void ThemeMapView::touchCancelled(eng::Touch* touch) {
    eng::log("map: a touch on theme %s was cancelled", theme->id.c_str());
    if (!tapOrDrag.follows(touch)) return;
    tapOrDrag.reset();
    // Nothing is tapped, but the pressed station must not stay pressed.
    if (touchedStation) touchedStation->setScale(MapBackGuankaMissions::ICON_SCALE);
    touchedStation = nullptr;
}

void ThemeMapView::boardTapped(const eng::Vec2& inPanel) {
    // The edges themselves do not count. For theme 1 the board reaches from 149 to 363 across and
    // from 117 to 417 upwards.
    if (!(inPanel.x > boardOrigin.x && inPanel.x < boardOrigin.x + boardWidth && inPanel.y > boardOrigin.y &&
          inPanel.y < boardOrigin.y + boardHeight))
        return;
    // The story of a theme not yet reached cannot be replayed.
    if (std::atoi(theme->id.c_str()) > currentThemeNumber()) return;
    // The event carries no theme, so the choice has to be stored before it is dispatched.
    Config::selectedThemeId = theme->id;
    ComEventDispacher::getInstance()->dispachEvent(EVENT_LOOK_STORY_AGAIN);
}

// A chain of cases in which the first match ends the tap, so their order matters: locked levels
// come before the life check, and the life check before the test for closed stations.
void ThemeMapView::stationTapped(MapBackGuankaMissions* station) {
    if (station->getIsThemeMission()) return;
    UserData* user = UserData::sharedUserData();
    const std::string id = station->getId();
    // Reports the first tap on level 101 once, using a stored mark. It precedes the other checks,
    // so the tap counts even if no level opens.
    if (id == "101" && user->getAttrValue("clicked_101") == 0) {
        user->setAttrValue("clicked_101", 1);
        sendBiData(BiTexts::guanka1());
    }
    GuanKa* lv = GuanKa::getone(id);
    if (!lv) return;
    auto& centre = eng::NotificationCenter::getInstance();
    // A locked hidden level ends here in either case; past this point a hidden level is known to
    // be unlocked.
    if (station->getIsHideMisstion() && lv->islocked()) {
        // Doors beyond the player's own theme stay shut until the figure gets there.
        if (std::atoi(theme->id.c_str()) <= currentThemeNumber()) centre.postNotification(NOTIFY_AWARD_LEVEL_UNLOCK, station);
        return;
    }
    // Unlike hidden doors, locked reward levels ask to be unlocked without any test of the theme.
    if (station->getIsRewardMisstion() && lv->islocked()) {
        centre.postNotification(NOTIFY_AWARD_LEVEL_UNLOCK, station);
        return;
    }
    // Levels in gift mode can be entered without a life left.
    if (!lv->is_giftmode() && user->getAttrValue(UserData::LIFE) <= 0) {
        centre.postNotification(NOTIFY_SHOW_LIFEUPING_DIALOG, falseFlag());
        return;
    }
    if (station->allTrafficPassed()) return;
    const std::string& at = user->getAtId();
    // Open are passed levels, the player's current one and unlocked hidden ones. With the player
    // at 105, a tap on an unpassed ordinary level 106 stops here.
    if (!user->isPassed(id) && id != at && !station->getIsHideMisstion()) return;  // a closed station
    // A traffic stop is not selected itself; the player's current level takes its place.
    Config::selectedGuankaId = lv->is_traffic() ? at : id;
    // Asked only after all the early returns, because a true answer uses up the single showing.
    // The info then takes the place of the story or entry dialog for this tap.
    if (isShowDaojuInfo()) {
        ComEventDispacher::getInstance()->dispachEvent(EVENT_SHOW_DAOJU_INFO);
    } else if (GuanKa::isHead(id) && id != "101") {
        // The first level of a theme opens with its story page; 101 is excepted and goes straight
        // to the entry dialog.
        ComEventDispacher::getInstance()->dispachEvent(EVENT_SHOW_STORY);
    } else {
        centre.postNotification(NOTIFY_SHOW_READY_TO_FIND_PANEL_NORMAL, falseFlag());
    }
}
