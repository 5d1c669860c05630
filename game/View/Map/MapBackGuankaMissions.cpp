/*
 * Draws one station of the map and plays its effects. The point's category and the player's record
 * choose the picture in initIcons(), which can be run again whenever the state changes; hidden
 * levels add a building, a glow and two doors through buildHidden(). Opening and closing effects
 * come in pairs of methods: the first starts an effect, and a callback at its end removes it and
 * puts the lasting sprites in place. The member active is worked out along with the picture. On
 * the map's hide notification the station shrinks or grows, where hidden levels resize their icon
 * alone.
 */
#include "View/Map/MapBackGuankaMissions.h"

#include <algorithm>
#include <vector>

#include "app/AudioHelper.h"
#include "app/SoundEffects.h"
#include "services/events/NotificationNames.h"
#include "app/texts/SceneFileFactory.h"
#include "data/GuanKa.h"
#include "data/MapPoint.h"
#include "data/Theme.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"
#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "engine/core/Texture2D.h"
#include "engine/widgets/Animation.h"
#include "engine/widgets/LabelTTF.h"
#include "player/UserData.h"

namespace {

constexpr float GROW_SECONDS = 0.2f;

const std::string& currentLevel() { return UserData::sharedUserData()->getAtId(); }

// Null and objects of another type count as false, because the cast gives null for both.
bool isTrue(eng::Ref* flag) {
    auto* text = dynamic_cast<eng::StringObject*>(flag);
    return text && text->getString() == "true";
}

// A frame made of a whole picture file, for short loops of plain files.
eng::SpriteFrame* wholeFrame(const std::string& file) {
    eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(file);
    if (!texture) return nullptr;
    const eng::Size size = texture->getContentSize();
    return eng::SpriteFrame::createWithTexture(texture, eng::Rect(0, 0, size.width, size.height));
}

}  // namespace

const char* const MapBackGuankaMissions::NUMBER_FONT = "fonts/banana.ttf";

// The first and last level of a theme use the larger number.
float MapBackGuankaMissions::numberFontSize(const std::string& levelId) {
    return GuanKa::isHead(levelId) || GuanKa::isTail(levelId) ? 34.0f : 28.0f;
}

MapBackGuankaMissions* MapBackGuankaMissions::create(MapPoint* point, Theme* theme) {
    return eng::createChecked<MapBackGuankaMissions>(point, theme);
}

// The point is retained and released in the destructor. The theme is held as a plain pointer, so
// it has to outlive the station. A null point is tolerated here and turned down in init().
MapBackGuankaMissions::MapBackGuankaMissions(MapPoint* point, Theme* theme) : point(point), theme(theme) {
    if (point) point->retain();
    eng::NotificationCenter::getInstance().addObserver(
        this, callfuncO_selector(MapBackGuankaMissions::hideMapBigMission), NOTIFY_HIDE_MAP_BIG_MISSION);
    AudioHelper::preloadEffect(SoundEffects::MAP_STAR);
}

MapBackGuankaMissions::~MapBackGuankaMissions() {
    eng::NotificationCenter::getInstance().removeObserver(this, NOTIFY_HIDE_MAP_BIG_MISSION);
    if (point) point->release();
}

bool MapBackGuankaMissions::init() {
    if (!eng::Node::init() || !point || !theme) return false;
    // A theme station asks whether the whole theme is passed, the others whether their own level
    // is.
    const bool open = getIsThemeMission() ? GuanKa::theme_Is_Passed(getId()) : UserData::sharedUserData()->isPassed(getId());
    initIcons(open);
    if (isCurrent()) {
        showAtPointEffect();
    } else {
        hideAtPointEffect();
    }
    // A hidden level that is not in the current list has no icon, and the stars take their height
    // from the icon.
    if (!getIsThemeMission() && icon) {
        GuanKa* lv = level();
        const int stars = UserData::sharedUserData()->getGuankaStar(getId());
        // Stars from earlier rounds are left out on the player's current station and on hidden and
        // traffic levels. The count is capped at 3 for the picture's name, as showResult() does
        // too.
        if (stars >= 1 && !isCurrent() && lv && !lv->is_hidden() && !lv->is_traffic()) {
            starSprite = eng::Sprite::create("blocks/star" + std::to_string(std::min(stars, 3)) + ".png");
            if (starSprite) {
                starSprite->setAnchorPoint(eng::Vec2(0.5f, 0));
                // Anchored at its lower edge, the picture starts at 0.32 of the icon's height: 32
                // units above the station's centre for an icon 100 high.
                starSprite->setPosition(-2, icon->getContentSize().height * 0.32f);
                addChild(starSprite);
            }
        }
    }
    return true;
}

// ---- facts -------------------------------------------------------------------

const std::string& MapBackGuankaMissions::getId() const { return point->getid(); }
bool MapBackGuankaMissions::getIsHideMisstion() const { return point->getCaty() == MapPoint::CATY_HIDDEN; }
bool MapBackGuankaMissions::getIsRewardMisstion() const { return point->getCaty() == MapPoint::CATY_GIFT; }
bool MapBackGuankaMissions::getIsTrafficMisstion() const { return point->getCaty() == MapPoint::CATY_TRAFFIC; }
bool MapBackGuankaMissions::getIsThemeMission() const { return point->getCaty() == MapPoint::CATY_THEME; }
GuanKa* MapBackGuankaMissions::level() const { return GuanKa::getone(getId()); }
bool MapBackGuankaMissions::isCurrent() const { return getId() == currentLevel(); }
bool MapBackGuankaMissions::isHeadOrTail() const { return GuanKa::isHead(getId()) || GuanKa::isTail(getId()); }

// Asks about the traffic levels of the whole theme, not just this station's own. A theme without
// traffic levels counts as passed, since the loop then finds no open one.
bool MapBackGuankaMissions::allTrafficPassed() const {
    if (!getIsTrafficMisstion()) return false;
    for (const std::string& id : GuanKa::get_traffics(theme->id))
        if (!UserData::sharedUserData()->isPassed(id)) return false;
    return true;
}

// While a hidden level is locked its icon is invisible, so the closed door stands for the station.
// The result can be null when no icon was built.
eng::Node* MapBackGuankaMissions::getImageSprite() const {
    if (getIsHideMisstion() && closedDoor) {
        GuanKa* lv = level();
        if (lv && lv->islocked()) return closedDoor;
    }
    return icon;
}

// ---- the picture --------------------------------------------------------------

void MapBackGuankaMissions::initIcons(bool open) {
    active = false;
    if (icon) {
        icon->removeFromParent();
        icon = nullptr;
        lockIcon = nullptr;  // it sat on the icon
    }
    // Works on the addresses of the members so that each pointer is nulled along with its sprite.
    // buildHidden() may return early, and leftover pointers would then name removed sprites.
    for (eng::Sprite** piece : {&construction, &glow, &closedDoor, &openDoor}) {
        if (*piece) {
            (*piece)->removeFromParent();
            *piece = nullptr;
        }
    }
    numberText.clear();

    const std::string& caty = point->getCaty();
    const bool bigMap = theme->is_inbigmap();
    const std::string colour = theme->btnColor;
    std::string picture;
    if (caty == MapPoint::CATY_NORMAL) {
        // The player's current level is not passed yet but must look open, so it counts as opened
        // whatever the caller says.
        const bool opened = open || isCurrent();
        if (opened) {
            active = true;
            if (GuanKa* lv = level()) numberText = lv->indexNumber;
        }
        if (bigMap) {
            picture = opened ? "blocks/littlemissionOpen" + colour + ".png" : "blocks/littlemissionClose.png";
        } else if (isHeadOrTail()) {
            picture = opened ? "blocks/beginAndEnd" + colour + ".png" : "blocks/beginAndEndClose.png";
        } else {
            picture = opened ? "blocks/missionOpen" + colour + ".png" : "blocks/missionClose.png";
        }
    } else if (caty == MapPoint::CATY_HIDDEN) {
        const std::vector<std::string> hidden = GuanKa::get_hide();
        if (std::find(hidden.begin(), hidden.end(), getId()) == hidden.end()) return;  // shows nothing
        picture = "blocks/missionHideIcon.png";
    } else if (caty == MapPoint::CATY_GIFT) {
        picture = "blocks/missionGift_" + colour + ".png";
    } else if (caty == MapPoint::CATY_TRAFFIC) {
        // This branch does not look at the open argument. Once the theme's traffic levels are all
        // passed the picture changes and the station stays inactive; before that it is active when
        // its level is unlocked.
        picture = allTrafficPassed() ? "blocks/trafficPass" + theme->trafficColor + ".png"
                                     : "blocks/traffic" + theme->trafficColor + ".png";
        if (!allTrafficPassed()) {
            GuanKa* lv = level();
            active = lv && !lv->islocked();
        }
    } else if (caty == MapPoint::CATY_THEME) {
        // Entering a theme is enough to show it in colour: it counts as shown when the player's
        // current level lies in it, even if the theme is not yet passed.
        GuanKa* current = GuanKa::getone(currentLevel());
        const bool shown = open || (current && current->theme == getId()) || GuanKa::theme_Is_Passed(getId());
        picture = shown ? "blocks/theme" + colour + ".png" : "blocks/themeClose.png";
    }

    icon = eng::Sprite::create(picture);
    if (!icon) icon = eng::Sprite::create();  // a missing picture leaves an empty, untappable icon
    icon->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    icon->setPosition(0, 0);
    // Normal and gift stations in a big-map theme use pictures at their own size, the others are
    // scaled by ICON_SCALE. Hidden icons belong to the scaled ones, which hideMapBigMission() and
    // doorOpened() rely on when they grow an icon back.
    const bool fullSize = bigMap && (caty == MapPoint::CATY_NORMAL || caty == MapPoint::CATY_GIFT);
    icon->setScale(fullSize ? 1.0f : ICON_SCALE);

    // Called before the icon is added at the end, so building and doors join the station first and
    // the icon is drawn over them.
    if (caty == MapPoint::CATY_HIDDEN) buildHidden();
    // An open gift is active even while its level is locked; the lock is then only laid over the
    // picture.
    if (caty == MapPoint::CATY_GIFT && open) {
        if (GuanKa* lv = level(); lv && lv->islocked()) addLockIcon();
        active = true;
    }

    if (!numberText.empty()) {
        const eng::Size size = icon->getContentSize();
        eng::LabelTTF* number = eng::LabelTTF::create(numberText, NUMBER_FONT, numberFontSize(getId()));
        if (number) {
            number->setColor(eng::Color3B(255, 255, 255));
            // Slightly left of and above the middle: on a picture of 60 by 60 the number is placed
            // at 25, 36. As a child of the icon it goes away with it at the next rebuild.
            number->setPosition(size.width * 0.5f - 5, size.height * 0.5f + 6);
            icon->addChild(number);
        }
    }
    addChild(icon);
}

// The level's place in the list of hidden levels picks the building's picture, the room point and
// the door point, so the order of those lists has to agree. An index past the end of a point list
// gives a default point. Without level data it leaves before building anything.
void MapBackGuankaMissions::buildHidden() {
    GuanKa* lv = level();
    if (!lv) return;
    const std::string door = lv->get_hide_door();
    const std::vector<std::string> hidden = GuanKa::get_hide();
    const auto index = static_cast<std::size_t>(std::find(hidden.begin(), hidden.end(), getId()) - hidden.begin());
    const std::vector<PointF> rooms = GuanKa::get_hide_room_point();
    const std::vector<PointF> doors = GuanKa::get_hide_door_point();
    const PointF room = index < rooms.size() ? rooms[index] : PointF();
    const PointF doorAt = index < doors.size() ? doors[index] : PointF();

    construction = eng::Sprite::create("blocks/hideConstruction" + std::to_string(index) + ".png");
    if (!construction) construction = eng::Sprite::create();
    construction->setPosition(room.x, room.y);

    glow = eng::Sprite::create("jindanguangxian_1.png");
    if (!glow) glow = eng::Sprite::create();
    glow->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    glow->setPosition(room.x, room.y);
    const eng::Size building = construction->getContentSize();
    const eng::Size light = glow->getContentSize();
    if (light.width > 0 && light.height > 0) {
        glow->setScaleX(2 * building.width / light.width);
        glow->setScaleY(2 * building.height / light.height);
    }
    std::vector<eng::SpriteFrame*> frames;
    for (const char* file : {"jindanguangxian_2.png", "jindanguangxian_1.png"})
        if (eng::SpriteFrame* frame = wholeFrame(file)) frames.push_back(frame);
    // The flicker needs both pictures; if one fails to load, the glow stays still.
    if (frames.size() == 2) {
        glow->runAction(eng::RepeatForever::create(
            eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, 0.1f))));
    }
    // The glow is added before the building so that it shines from behind it.
    addChild(glow);
    addChild(construction);

    closedDoor = eng::Sprite::create("blocks/hideCloseDoor" + door + ".png");
    if (!closedDoor) closedDoor = eng::Sprite::create();
    closedDoor->setPosition(doorAt.x, doorAt.y);
    openDoor = eng::Sprite::create("blocks/hideOpenDoor" + door + ".png");
    if (!openDoor) openDoor = eng::Sprite::create();
    openDoor->setPosition(doorAt.x, doorAt.y);
    addChild(closedDoor);
    addChild(openDoor);

    const PointF keyAt = GuanKa::get_hide_door_needKey_point(door);
    // Price and key are children of the closed door, so they appear and vanish with it without any
    // handling of their own.
    if (eng::LabelTTF* price = eng::LabelTTF::create("x" + std::to_string(lv->needKey), "fonts/cartoon.ttf", 24)) {
        price->setColor(eng::Color3B(224, 101, 31));
        price->setPosition(keyAt.x, keyAt.y);
        closedDoor->addChild(price);
    }
    if (eng::Sprite* key = eng::Sprite::create("blocks/dorrKey.png")) {
        key->setPosition(keyAt.x - 20, keyAt.y);
        closedDoor->addChild(key);
    }

    const bool locked = lv->islocked();
    icon->setVisible(!locked);
    closedDoor->setVisible(locked);
    openDoor->setVisible(!locked);
    // A level that was passed and has locked again keeps its building, its glow and active, though
    // its door is shut. One that was never opened shows the closed door alone.
    const bool reached = !locked || lv->is_Passed();
    active = reached;
    construction->setVisible(reached);
    glow->setVisible(reached);
}

// ---- the ring -------------------------------------------------------------------

void MapBackGuankaMissions::showAtPointEffect() {
    // Without this check a second call would add another ring and lose the pointer to the first,
    // which hideAtPointEffect() could then no longer remove.
    if (ringShown) return;
    std::string file;
    if (theme->is_inbigmap()) {
        file = isHeadOrTail() ? "mapIconWin3" : "mapIconWin4";
    } else {
        file = getIsHideMisstion() || getIsTrafficMisstion() || isHeadOrTail() ? "mapIconWin1" : "mapIconWin";
    }
    ringEffect = SceneFileFactory::sharedSceneFileFactory()->createEffect("Scenebook/mapEffects/mapIconCircle/" + file +
                                                                          ".sbi");
    // The negative order puts the ring behind the icon.
    addChild(ringEffect, -1);
    ringShown = true;
}

// Also works when there is no ring, as init() uses it for stations that are not current.
void MapBackGuankaMissions::hideAtPointEffect() {
    if (ringEffect) {
        ringEffect->removeFromParent();
        ringEffect = nullptr;
    }
    ringShown = false;
}

// ---- feedback -----------------------------------------------------------------

void MapBackGuankaMissions::showResult() {
    const int stars = std::min(UserData::sharedUserData()->getGuankaStar(getId()), 3);
    if (stars < 1) return;
    // Makes a new action on each call, because an action keeps its own progress and one object
    // cannot serve as several steps of a sequence.
    auto sound = [] { return eng::CallFunc::create([] { AudioHelper::playEffect(SoundEffects::MAP_STAR, false); }); };
    std::vector<eng::FiniteTimeAction*> steps = {eng::DelayTime::create(0.1f), sound()};
    if (stars >= 2) steps.insert(steps.end(), {eng::DelayTime::create(0.25f), sound()});
    if (stars >= 3) steps.insert(steps.end(), {eng::DelayTime::create(0.35f), sound()});
    runAction(eng::Sequence::create(steps));

    if (starSprite) {
        // The animated stars take the place of the still ones.
        starSprite->removeFromParent();
        starSprite = nullptr;
    }
    if (starEffect) starEffect->removeFromParent();
    starEffect = SceneFileFactory::sharedSceneFileFactory()->createEffect(
        "Scenebook/mapEffects/mapStars/mapEvaluation" + std::to_string(stars) + ".sbi");
    starEffect->setAnchorPoint(eng::Vec2(0, 0));
    // The same offset as the still stars in init(), so the change between the two does not jump.
    starEffect->setPosition(-2, icon ? icon->getContentSize().height * 0.32f : 0);
    addChild(starEffect);
}

void MapBackGuankaMissions::showOpenEffect() {
    AudioHelper::playEffect(SoundEffects::MAP_NEW_LEVEL, false);
    // The open picture is built before the gate effect starts and lies beneath it, so it is in
    // place when gateOpened() takes the effect away.
    initIcons(true);
    if (gateEffect) gateEffect->removeFromParent();
    gateEffect = SceneFileFactory::sharedSceneFileFactory()->createEffect(
        "Scenebook/gateOpen.sbi", this, callfunc_selector(MapBackGuankaMissions::gateOpened));
    addChild(gateEffect, 1000);
    // Lifts the whole station above its neighbours while the gate plays; gateOpened() sets the
    // order back to 0.
    setZOrder(1);
}

void MapBackGuankaMissions::gateOpened() {
    setZOrder(0);
    if (gateEffect) {
        gateEffect->removeFromParent();
        gateEffect = nullptr;
    }
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile("sbResources/gateOpen/gateOpen.plist");
}

// Rebuilding is enough here, since the traffic branch of initIcons() reads the pass records
// afresh.
void MapBackGuankaMissions::updatatraffic() { initIcons(true); }

void MapBackGuankaMissions::showHideMissionOpen() {
    // Both doors exist only after buildHidden() ran through, so other stations, and hidden ones
    // without level data, drop out here.
    if (!closedDoor || !level()) return;
    AudioHelper::playEffect(SoundEffects::MAP_OPEN_HIDDEN, false);
    if (doorOpenEffect) doorOpenEffect->removeFromParent();
    doorOpenEffect = SceneFileFactory::sharedSceneFileFactory()->createEffect(
        "Scenebook/mapEffects/hideMission/mapConceal" + level()->get_hide_door() + ".sbi", this,
        callfunc_selector(MapBackGuankaMissions::doorOpened));
    doorOpenEffect->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    doorOpenEffect->setPosition(closedDoor->getPosition());
    addChild(doorOpenEffect, 1);
    // The effect stands where the door was and starts with it hidden. The open door and the icon
    // appear only in doorOpened(), when the effect has ended.
    closedDoor->setVisible(false);
}

void MapBackGuankaMissions::doorOpened() {
    // The building is invisible only before the first opening. On later ones it is already
    // standing, and then it is left alone instead of growing again.
    if (construction && !construction->isVisible()) {
        construction->eng::Node::setScale(0);
        construction->setVisible(true);
        construction->runAction(eng::ScaleTo::create(GROW_SECONDS, 1.0f));
        if (glow) glow->setVisible(true);
    }
    if (icon) {
        // The icon starts from zero and grows to ICON_SCALE, the size initIcons() gives the icons
        // of hidden levels.
        icon->eng::Node::setScale(0);
        icon->setVisible(true);
        icon->runAction(eng::ScaleTo::create(GROW_SECONDS, ICON_SCALE));
    }
    if (openDoor) openDoor->setVisible(true);
    active = true;
    if (doorOpenEffect) {
        doorOpenEffect->removeFromParent();
        doorOpenEffect = nullptr;
    }
}

// Takes the icon and the open door away at once, while the closed door waits for doorClosed().
// Building and glow stay, which matches what buildHidden() shows for a passed level that is
// locked.
void MapBackGuankaMissions::showHideMissionClose() {
    if (!openDoor || !level()) return;
    if (icon) icon->setVisible(false);
    openDoor->setVisible(false);
    if (doorCloseEffect) doorCloseEffect->removeFromParent();
    doorCloseEffect = SceneFileFactory::sharedSceneFileFactory()->createEffect(
        "Scenebook/mapEffects/hideMission/doorThere" + level()->get_hide_door() + ".sbi", this,
        callfunc_selector(MapBackGuankaMissions::doorClosed));
    doorCloseEffect->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    doorCloseEffect->setPosition(openDoor->getPosition());
    addChild(doorCloseEffect, 1);
}

void MapBackGuankaMissions::doorClosed() {
    if (closedDoor) closedDoor->setVisible(true);
    if (doorCloseEffect) {
        doorCloseEffect->removeFromParent();
        doorCloseEffect = nullptr;
    }
}

void MapBackGuankaMissions::showRewardMissionLock() {
    if (!icon) return;
    AudioHelper::playEffect(SoundEffects::LOCK_CLOSE, false);
    // Stays false while the lock effect runs and becomes true at the end of lockPlayed(), so it
    // tells whether the effect has finished.
    playOverEffect = false;
    if (lockEffect) lockEffect->removeFromParent();
    lockEffect = SceneFileFactory::sharedSceneFileFactory()->createEffect(
        "Scenebook/mapEffects/rewardLock/shangsuo.sbi", this, callfunc_selector(MapBackGuankaMissions::lockPlayed));
    const eng::Size size = icon->getContentSize();
    lockEffect->setPosition(size.width * 0.44f, size.height / 2.2f);
    icon->addChild(lockEffect);
}

void MapBackGuankaMissions::lockPlayed() {
    // The lasting lock is added before the effect is removed, so the gift is not without a lock in
    // between. The sheets are dropped last, after the effect has left the icon.
    addLockIcon();
    if (lockEffect) {
        lockEffect->removeFromParent();
        lockEffect = nullptr;
    }
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile("sbResources/giftLocked/giftLocked.plist");
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile("sbResources/shangsuo/shangsuo.plist");
    playOverEffect = true;
}

void MapBackGuankaMissions::addLockIcon() {
    // Keeps to one lock: a gift that already got its lock in initIcons() does not receive a second
    // when lockPlayed() comes.
    if (!icon || lockIcon) return;
    lockIcon = eng::Sprite::create("blocks/locked.png");
    if (!lockIcon) return;
    const eng::Size size = icon->getContentSize();
    lockIcon->setPosition(size.width * 0.45f, size.height * 0.5f);
    icon->addChild(lockIcon);
}

// Takes off only the lock; the picture and active stay as they are, since an open gift is active
// with or without it.
void MapBackGuankaMissions::showRewardMissionOpen() {
    if (lockIcon) {
        lockIcon->removeFromParent();
        lockIcon = nullptr;
    }
}

// Everything that is not a hidden level is treated as a gift here; on a station without a lock the
// call has no effect.
void MapBackGuankaMissions::specialMissionOpen() {
    if (getIsHideMisstion()) {
        showHideMissionOpen();
    } else {
        showRewardMissionOpen();
    }
}

// ---- showing and hiding ---------------------------------------------------------

eng::Node* MapBackGuankaMissions::sizeTarget() {
    if (getIsHideMisstion()) {
        GuanKa* lv = level();
        if (!lv || lv->islocked()) return nullptr;
        return icon;
    }
    return this;
}

void MapBackGuankaMissions::hideMapBigMission(eng::Ref* flag) {
    eng::Node* target = sizeTarget();
    if (!target) return;
    // setMissionSize() leaves its target invisible, so it has to be shown before the growth can be
    // seen. After shrinking, the target stays visible at scale 0.
    target->setVisible(true);
    const float grown = target == this ? 1.0f : ICON_SCALE;
    target->runAction(eng::ScaleTo::create(GROW_SECONDS, isTrue(flag) ? 0.0f : grown));
}

void MapBackGuankaMissions::setMissionSize(int n) {
    if (eng::Node* target = sizeTarget()) {
        target->setVisible(false);
        // Named with its class so that Node's own version runs. When the target is the station
        // itself, the setScale() below would resize the icon instead, or do nothing on a passed
        // traffic station.
        target->eng::Node::setScale(static_cast<float>(n));
    }
    AudioHelper::unloadEffect(SoundEffects::MAP_STAR);
}

// Scales the icon rather than the node, so ring, stars and doors keep their size. Traffic stations
// whose theme has its traffic levels all passed ignore the call; without an icon the node itself
// is scaled.
void MapBackGuankaMissions::setScale(float scale) {
    if (allTrafficPassed()) return;
    if (icon) {
        icon->setScale(scale);
    } else {
        eng::Node::setScale(scale);
    }
}
