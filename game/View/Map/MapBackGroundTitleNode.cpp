/*
 * Builds the row of counters and the return button and keeps their texts in step with the player's
 * record. Change events refresh the single labels, while missing lives also start a one-second
 * timer that counts down to the next life. The key button works as a toggle: the rotation of its
 * arrow tells open from closed, busy blocks taps while the row slides, and listShown lets other
 * code close the list. The list itself belongs to the parent, which is reached through
 * TitleNodeHost. The map's hide notification scales the buttons and closes an open list.
 */
#include "View/Map/MapBackGroundTitleNode.h"

#include "View/Dialog/ExtMenuItemImage.h"
#include "View/Navigation.h"
#include "services/events/ComEventDispacher.h"
#include "services/events/NotificationNames.h"
#include "services/texts/LangFactory.h"
#include "app/texts/SceneFileFactory.h"
#include "app/texts/TimeUtil.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "player/PlayerClock.h"
#include "player/UserData.h"

namespace {

// Used for shrinking and for growing back. The scene waits 0.21 seconds before it leaves the map,
// so this has to stay below that.
constexpr float SHRINK_SECONDS = 0.2f;

// Starts without text; the updata methods fill the labels at the end of init().
eng::LabelTTF* whiteLabel(float size) {
    eng::LabelTTF* label = eng::LabelTTF::create("", "fonts/cartoon.ttf", size);
    label->setColor(eng::Color3B(255, 255, 255));
    return label;
}

ExtMenuItemImage* barButton(const char* picture, eng::Ref* target, eng::SEL_MenuHandler selector) {
    ExtMenuItemImage* button = ExtMenuItemImage::create(picture, picture, target, selector, false);
    return button;
}

}  // namespace

MapBackGroundTitleNode* MapBackGroundTitleNode::create() {
    return eng::createChecked<MapBackGroundTitleNode>();
}

// The counter events carry no argument and go through the subscription. The two hide notifications
// pass an object, so they are registered separately and removed by hand in the destructor.
MapBackGroundTitleNode::MapBackGroundTitleNode() {
    subscription = EventSubscription(this, {
        {EVENT_GOLD_CHANGED, callfunc_selector(MapBackGroundTitleNode::updataGold)},
        {EVENT_KEY_CHANGED, callfunc_selector(MapBackGroundTitleNode::updataKey)},
        {EVENT_LIFE_CHANGED, callfunc_selector(MapBackGroundTitleNode::updataLife)},
    });
    auto& centre = eng::NotificationCenter::getInstance();
    centre.addObserver(this, callfuncO_selector(MapBackGroundTitleNode::hideScrollView), NOTIFY_HIDE_SPECIAL_SCROLL_VIEW);
    centre.addObserver(this, callfuncO_selector(MapBackGroundTitleNode::hideTitleNode), NOTIFY_HIDE_MAP_BIG_MISSION);
}

MapBackGroundTitleNode::~MapBackGroundTitleNode() {
    auto& centre = eng::NotificationCenter::getInstance();
    centre.removeObserver(this, NOTIFY_HIDE_SPECIAL_SCROLL_VIEW);
    centre.removeObserver(this, NOTIFY_HIDE_MAP_BIG_MISSION);
    auto& frames = eng::SpriteFrameCache::getInstance();
    for (const char* sheet : {"sbResources/jinbi/jinbi.plist", "sbResources/mapIcon/mapIcon1.plist",
                              "sbResources/mapIcon/mapIcon2.plist", "sbResources/mapIcon/mapIcon3.plist",
                              "sbResources/yaoshi/yaoshishanguang.plist"})
        frames.removeSpriteFramesFromFile(sheet);
}

bool MapBackGroundTitleNode::init() {
    if (!eng::Node::init()) return false;
    winSize = eng::Director::getInstance()->getWinSize();
    const float W = winSize.width;
    const float H = winSize.height;
    // Wide phone screens get slightly larger counters.
    barScale = eng::Director::getInstance()->getFrameSize().width == 1136 ? 1.1f : 1.0f;
    SceneFileFactory* files = SceneFileFactory::sharedSceneFileFactory();

    returnButton = ExtMenuItemImage::create("sbResources/Common/back.png", "sbResources/Common/back_an.png", this,
                                            menu_selector(MapBackGroundTitleNode::returnCallBack), false);
    if (!returnButton) return false;
    const eng::Size rs = returnButton->getContentSize();
    returnButton->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // Measured from the button's centre, 0.6 of its size leaves a margin of 0.1: a button 80 wide
    // sits at x 48 with its left edge at 8. The y values in this bar are negative because it hangs
    // down from the node's origin.
    returnButton->setPosition(rs.width * 0.6f, -rs.height * 0.6f);
    // The return button has a menu of its own, so it stays in place when keyCallBack() slides the
    // counters.
    eng::Menu* returnMenu = eng::Menu::create(returnButton);
    addChild(returnMenu);

    keyButton = barButton("blocks/numBackGroundExt.png", this, menu_selector(MapBackGroundTitleNode::keyCallBack));
    lifeButton = barButton("blocks/numBackGround.png", this, menu_selector(MapBackGroundTitleNode::lifeCallBack));
    moneyButton = barButton("blocks/numBackGround.png", this, menu_selector(MapBackGroundTitleNode::moneyCallBack));
    if (!keyButton || !lifeButton || !moneyButton) return false;
    const eng::Size ks = keyButton->getContentSize();
    const eng::Size ls = lifeButton->getContentSize();
    const eng::Size ms = moneyButton->getContentSize();
    const float y = -H * 0.075f;

    keyButton->setScale(barScale);
    // The row is laid out from the right edge leftwards, using scaled widths. With W 1136, a
    // button 200 wide and scale 1.1, the centre is at 1026 and the button ends exactly at 1136.
    const float keyX = W - ks.width * barScale * 0.5f;
    keyButton->setPosition(keyX, y);
    keyLabel = whiteLabel(22);
    keyLabel->setPosition(ks.width * 0.48f, ks.height * 0.59f);
    keyButton->addChild(keyLabel);
    eng::Node* keyShine = files->createEffect("Scenebook/Effect/mapIcon/yaoshi.sbi");
    keyShine->setPosition(ks.width * 0.13f, ks.height * 0.525f);
    keyButton->addChild(keyShine);
    keyArrow = eng::Sprite::create("blocks/numBackGroundBtn.png");
    // An empty sprite stands in for a missing picture, because keyCallBack() reads and sets the
    // arrow's rotation without checking for null.
    if (!keyArrow) keyArrow = eng::Sprite::create();
    keyArrow->setPosition(ks.width * 0.835f, ks.height * 0.6f);
    keyButton->addChild(keyArrow);

    lifeButton->setScale(barScale);
    // Half the key button plus 0.55 of the life button leaves a gap of 0.05 of the life button's
    // scaled width. At a width of 180 and scale 1 that is 99 minus 90, so 9 units. The money
    // button below follows the same pattern.
    const float lifeX = keyX - ks.width * barScale * 0.5f - ls.width * barScale * 0.55f;
    lifeButton->setPosition(lifeX, y);
    eng::Node* heart = files->createEffect("Scenebook/Effect/mapIcon/ditutaoxinanniu.sbi");
    heart->setPosition(ls.width * 0.13f, ls.height * 0.625f);
    lifeButton->addChild(heart);
    lifeLabel = whiteLabel(26);
    lifeLabel->setPosition(heart->getPositionX(), heart->getPositionY() * 0.9f);
    lifeButton->addChild(lifeLabel);
    lifeTimeLabel = whiteLabel(22);
    lifeTimeLabel->setPosition(ks.width * 0.48f, ks.height * 0.59f);
    lifeButton->addChild(lifeTimeLabel);

    moneyButton->setScale(barScale);
    const float moneyX = lifeX - ls.width * barScale * 0.5f - ms.width * barScale * 0.55f;
    moneyButton->setPosition(moneyX, y);
    goldLabel = whiteLabel(22);
    goldLabel->setPosition(ks.width * 0.48f, ks.height * 0.59f);
    moneyButton->addChild(goldLabel);
    eng::Node* coin = files->createEffect("Scenebook/Effect/mapIcon/jinbi.sbi");
    coin->setPosition(ms.width * 0.125f, ms.height * 0.59f);
    moneyButton->addChild(coin);

    // The three counters share one menu, so that moving this menu moves the row as a whole.
    menu = eng::Menu::create(moneyButton, keyButton, lifeButton);
    addChild(menu);

    // The events report changes only, so the first values have to be fetched here.
    updataGold();
    updataKey();
    updataLife();
    return true;
}

// ---- counters -------------------------------------------------------------------

void MapBackGroundTitleNode::updataGold() {
    goldLabel->setString(std::to_string(UserData::sharedUserData()->getAttrValue(UserData::GOLD)));
}

void MapBackGroundTitleNode::updataKey() {
    keyLabel->setString(std::to_string(UserData::sharedUserData()->getAttrValue(UserData::KEY)));
}

// Below the maximum it works out the seconds to the next life and starts the timer; at or above it
// the timer stops and the text for full lives is shown. With the next life due at 1000 and the
// clock at 880, the countdown starts at 120.
void MapBackGroundTitleNode::updataLife() {
    UserData* user = UserData::sharedUserData();
    const int lives = user->getAttrValue(UserData::LIFE);
    lifeLabel->setString(std::to_string(lives));
    if (lives < user->get_max_life()) {
        secondsToLife = static_cast<int>(user->getNextAddLifeTime() - PlayerClock::now());
        lifeTimeLabel->setString(TimeUtil::timeFormat(secondsToLife));
        schedule(schedule_selector(MapBackGroundTitleNode::updateLeftTime), 1.0f);
    } else {
        unschedule(schedule_selector(MapBackGroundTitleNode::updateLeftTime));
        lifeTimeLabel->setString(LangFactory::sharedLangFactory()->getTest("Common_Full"));
    }
}

// Counts down by itself and asks the record again only on reaching zero. If lives are still
// missing, the next due time gives a new countdown, which the label shows from the next tick on;
// otherwise the timer ends. The number of lives is not touched here, that is left to updataLife().
void MapBackGroundTitleNode::updateLeftTime(float) {
    --secondsToLife;
    lifeTimeLabel->setString(TimeUtil::timeFormat(secondsToLife));
    if (secondsToLife > 0) return;
    UserData* user = UserData::sharedUserData();
    if (user->getAttrValue(UserData::LIFE) < user->get_max_life()) {
        secondsToLife = static_cast<int>(user->getNextAddLifeTime() - PlayerClock::now());
    } else {
        unschedule(schedule_selector(MapBackGroundTitleNode::updateLeftTime));
    }
}

// ---- buttons --------------------------------------------------------------------

void MapBackGroundTitleNode::lifeCallBack(eng::Ref*) { Navigation::LifeUpingDialog(getParent()); }

void MapBackGroundTitleNode::moneyCallBack(eng::Ref*) { Navigation::ShopDialog(getParent(), true); }

void MapBackGroundTitleNode::returnCallBack(eng::Ref*) {
    // The bar does not decide what returning means: the scene listens for this event and either
    // closes the little map or leaves.
    ComEventDispacher::getInstance()->dispachEvent(EVENT_MAP_RETURN);
}

void MapBackGroundTitleNode::keyCallBack(eng::Ref*) {
    if (busy) return;
    auto* layer = dynamic_cast<TitleNodeHost*>(getParent());
    const float W = winSize.width;
    const float H = winSize.height;
    auto& centre = eng::NotificationCenter::getInstance();
    if (keyArrow->getRotation() > 0) {
        busy = true;
        keyArrow->setRotation(0);
        menu->runAction(eng::Sequence::create(
            eng::MoveTo::create(0.2f, eng::Vec2(W * 0.5f, H * 0.5f)), eng::DelayTime::create(0.5f),
            eng::CallFunc::create(this, callfunc_selector(MapBackGroundTitleNode::setShowType)), nullptr));
        // Cleared before the notification goes out, so a request to hide the list that arrives
        // meanwhile finds nothing left to close.
        listShown = false;
        centre.postNotification(NOTIFY_SET_SCROLL_VIEW_DISPLAY);
        if (layer) layer->createSpecialMissionScrollView();
        return;
    }
    // Opening: without a list to show the bar stays as it is.
    if (layer) layer->createSpecialMissionScrollView();
    // Checked before busy, arrow or row have changed, so there is nothing to undo when no list
    // came up.
    if (!layer || !layer->getSpecialMissionList()) return;
    busy = true;
    centre.postNotification(NOTIFY_SET_SCROLL_VIEW_DISPLAY);
    keyArrow->setRotation(180);
    // The row moves left by a quarter of the screen height, 160 units at H 640. Both slides name
    // absolute targets, so one that was cut short does not shift the resting place of the next.
    menu->runAction(eng::Sequence::create(
        eng::MoveTo::create(0.2f, eng::Vec2(W * 0.5f - H * 120 / 480, H * 0.5f)), eng::DelayTime::create(0.5f),
        eng::CallFunc::create(this, callfunc_selector(MapBackGroundTitleNode::setShowType)), nullptr));
    listShown = true;
}

void MapBackGroundTitleNode::setShowType() { busy = false; }

// Closes the list even in the middle of the opening slide. Stopping the actions also stops the
// pending setShowType(), and keyCallBack() returns early while busy is set, so busy has to be
// cleared by hand first.
void MapBackGroundTitleNode::hideScrollView(eng::Ref*) {
    if (!listShown) return;
    busy = false;
    menu->stopAllActions();
    keyCallBack(nullptr);
}

// A null flag or other text counts as growing back. Old actions are stopped first so that a shrink
// and a growth do not pull at the same button.
void MapBackGroundTitleNode::hideTitleNode(eng::Ref* flag) {
    auto* text = dynamic_cast<eng::StringObject*>(flag);
    const bool hide = text && text->getString() == "true";
    for (ExtMenuItemImage* button : {returnButton, moneyButton, keyButton, lifeButton}) {
        button->stopAllActions();
        // The return button was never enlarged in init(), so it goes back to 1.0 while the
        // counters go back to barScale.
        const float grown = button == returnButton ? 1.0f : barScale;
        button->runAction(eng::ScaleTo::create(SHRINK_SECONDS, hide ? 0.0f : grown));
    }
    if (hide) hideScrollView(nullptr);
}

// Sets the size at once, without animation. After 0 the buttons stay invisible until
// hideTitleNode() grows them back; 1 gives the normal size.
void MapBackGroundTitleNode::setMissionSize(int n) {
    returnButton->setScale(static_cast<float>(n));
    for (ExtMenuItemImage* button : {moneyButton, keyButton, lifeButton}) button->setScale(static_cast<float>(n) * barScale);
}
