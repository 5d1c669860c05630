/*
 * Runs the item bar of a round: three buttons with prices, and the player's gold drawn as digit
 * sprites. A press goes from the button to the bar, which checks the time left, the pause, the
 * button's rest, the pk limit and the gold; useItem then announces the use as an event, and the
 * item's effect on the round is left to the listeners. The gold display follows
 * EVENT_GOLD_CHANGED, not the purchase, and counts towards the stored amount. The constructor just
 * subscribes, so initialize must run before the bar can be used.
 */
#include "View/FindCore/FindToolBarView.h"

#include <cstdio>

#include "View/Common/ExtMoveTo.h"
#include "View/FindCore/Effect/FindCoreEffect.h"
#include "View/FindCore/FindPopIn.h"
#include "View/FindCore/FindSceneTopView.h"
#include "View/FindCore/RoundEffectFile.h"
#include "app/AudioHelper.h"
#include "services/events/ComEventDispacher.h"
#include "services/texts/LangFactory.h"
#include "data/Config.h"
#include "data/GuanKa.h"
#include "data/T_String.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "player/UserData.h"
#include "round/NormalFind.h"
#include "app/SoundEffects.h"

namespace {
constexpr int GOLD_COUNTER_TAG = 1234;
// The limit holds for one item, not for all together. The time item is exempt, and getUses() gives
// 0 for it.
constexpr int PK_USE_LIMIT = 3;
constexpr float GOLD_COUNT_TIME = 0.75f;
// How long a used item's button rests: as long as its effect takes to play
// (the clock's flight, the board's glide to the pointed target), and longer
// than a double click.
constexpr float ITEM_REST_TIME = 0.5f;
// Lets rest() find and replace a wait that is still running.
constexpr int ITEM_REST_TAG = 4321;
const char* const BAR_FOLDER = "FindCore/FindToolBar/";
}  // namespace

const std::string FindToolBarItem::TOOLBAR_ITEM_EYE = "Eye";
const std::string FindToolBarItem::TOOLBAR_ITEM_TIME = "Time";
const std::string FindToolBarItem::TOOLBAR_ITEM_BESOM = "Besom";
const std::string FindToolBarItem::TOOLBAR_JIAOSHUI = "jiaoshui";

// Static, so buttons can read it without knowing their bar, and its value carries over from one
// bar to the next until something sets it.
bool FindToolBarView::ispause = false;

// ---- one button ------------------------------------------------------------------

const std::map<std::string, int>& FindToolBarItem::prices() {
    // Built on the first call, by which time the static names above must have been constructed, as
    // they are its keys.
    static const std::map<std::string, int> table = {
        {TOOLBAR_ITEM_EYE, 200}, {TOOLBAR_ITEM_TIME, 300}, {TOOLBAR_ITEM_BESOM, 180}, {TOOLBAR_JIAOSHUI, 180}};
    return table;
}

FindToolBarItem* FindToolBarItem::create(const std::string& name, eng::Ref* target, Callback callback, bool usable) {
    auto* button = new FindToolBarItem();
    if (!button->initWithName(name, target, callback, usable)) {
        // Nothing else owns the button yet: it joins the autorelease pool only after a successful
        // start, so a failed one is deleted by hand.
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool FindToolBarItem::initWithName(const std::string& itemName, eng::Ref* owner, Callback cb, bool canUse) {
    if (!eng::Node::init()) return false;
    name = itemName;
    auto found = prices().find(name);
    // A name without a price costs 0.
    price = found == prices().end() ? 0 : found->second;
    usable = canUse;
    target = owner;
    callback = cb;
    // A button that cannot be used shows the clock picture and gets no price tag.
    std::string picture = std::string(BAR_FOLDER) + (usable ? name : std::string("clock")) + ".png";
    item = eng::MenuItemImage::create(picture, picture, this, menu_selector(FindToolBarItem::toolBarItemOnClick));
    // Without its picture the button falls back to an empty item. That one is made without a
    // target, so the target is set once more below.
    if (!item) item = eng::MenuItemImage::create();
    item->setTarget(this, menu_selector(FindToolBarItem::toolBarItemOnClick));
    eng::Menu* menu = eng::Menu::create(item);
    menu->setPosition(0, 0);
    item->setPosition(0, 0);
    addChild(menu);
    if (usable) {
        if (eng::Sprite* tag = eng::Sprite::create(std::string(BAR_FOLDER) + "Price.png")) {
            tag->setPosition(-1, -36);
            addChild(tag, 1);
            std::string text = LangFactory::sharedLangFactory()->getTest("Common_Gold") + T_String::itoa(price);
            if (eng::LabelTTF* label = eng::LabelTTF::create(text, "fonts/cartoon.ttf", 21)) {
                label->setColor(eng::Color3B(63, 9, 26));
                label->setPosition(tag->getContentSize().width / 2, tag->getContentSize().height / 2);
                tag->addChild(label);
            }
        }
    }
    return true;
}

void FindToolBarItem::toolBarItemOnClick(eng::Ref*) {
    if (FindToolBarView::ispause || !usable) return;
    // The press effect plays before the bar has decided anything, so a press that the bar turns
    // down still shows it.
    if (eng::Node* press = createPassingRoundEffect("Scenebook/shaobaanniu.sbi")) addChild(press, 5);
    if (target && callback) (target->*callback)(name, price);
}

void FindToolBarItem::rest() {
    resting = true;
    // An earlier wait would end the new rest too soon: with rests begun at 0 and 0.3 s, the button
    // has to come free at 0.8 s, not at 0.5 s.
    stopActionByTag(ITEM_REST_TAG);
    eng::Action* wait = eng::Sequence::create(eng::DelayTime::create(ITEM_REST_TIME),
                                              eng::CallFunc::create(this, callfunc_selector(FindToolBarItem::restOver)),
                                              nullptr);
    wait->setTag(ITEM_REST_TAG);
    runAction(wait);
}

void FindToolBarItem::restOver() { resting = false; }

void FindToolBarItem::lock() {
    // The button keeps taking presses: a press past the limit says so.
    if (eng::Sprite* locked = eng::Sprite::create("blocks/locked.png")) addChild(locked, 10);
}

// ---- the bar -------------------------------------------------------------------------

FindToolBarView* FindToolBarView::create() {
    return eng::createChecked<FindToolBarView>();
}

FindToolBarView::FindToolBarView() {
    subscription = EventSubscription(this, {{EVENT_GOLD_CHANGED, callfunc_selector(FindToolBarView::updataGoldNumTTF)}});
}

FindToolBarView::~FindToolBarView() {
}

void FindToolBarView::initialize(FindCoreEffect* effectLayer, NormalFind* theRound, bool isPk) {
    effects = effectLayer;
    round = theRound;
    pk = isPk;
    UserData* user = UserData::sharedUserData();
    eyeIntroduced = user->getAttrValue("ONEFINDITEM");
    timeIntroduced = user->getAttrValue("TWOFINDITEM");
    besomIntroduced = user->getAttrValue("THRFINDITEM");
    bool security = round && round->isSecurityMode();
    eng::Size win = eng::Director::getInstance()->getWinSize();

    background = eng::Sprite::create(std::string(BAR_FOLDER) + "Bg.png");
    // The fractions of 752 and 44 below are places on a bar of that size. Without the background
    // picture an empty sprite takes this size, so the buttons keep their places. A bar 1504 wide
    // puts the first button at 234 instead of 117.
    eng::Size size = background ? background->getContentSize() : eng::Size(752, 44);
    if (!background) background = eng::Sprite::create();
    background->setContentSize(size);
    background->setAnchorPoint(eng::Vec2(0.5f, 0));
    background->setPosition(win.width / 2, 0);
    addChild(background);
    float w = size.width, h = size.height;

    std::vector<eng::Node*> popIns{background};
    auto addButton = [&](const std::string& name, float x, bool usable) {
        // For a bar 44 high this gives 47, so the centre of a button lies just above the bar's
        // upper edge.
        float y = h * 47 / 44;
        if (eng::Sprite* shadow = eng::Sprite::create(std::string(BAR_FOLDER) + "btnShadow.png")) {
            shadow->setPosition(x + 18, y - 20);
            background->addChild(shadow, 0);
            buttonShadows.push_back(shadow);
            popIns.push_back(shadow);
        }
        FindToolBarItem* button = FindToolBarItem::create(
            name, this, static_cast<FindToolBarItem::Callback>(&FindToolBarView::toolBarOnClick), usable);
        button->setPosition(x, y);
        background->addChild(button, 1);
        popIns.push_back(button);
        return button;
    };
    // In a security round the first and third buttons cannot be used. The second stays usable in
    // any round, but in a pk round it holds the jiaoshui item in place of the time item.
    eyeItem = addButton(FindToolBarItem::TOOLBAR_ITEM_EYE, w * 117 / 752, !security);
    secondItem = addButton(pk ? FindToolBarItem::TOOLBAR_JIAOSHUI : FindToolBarItem::TOOLBAR_ITEM_TIME, w * 247 / 752,
                           true);
    besomItem = addButton(FindToolBarItem::TOOLBAR_ITEM_BESOM, w * 377 / 752, !security);

    goldIcon = eng::Sprite::create(std::string(BAR_FOLDER) + "Gold.png");
    if (!goldIcon) goldIcon = eng::Sprite::create();
    goldIcon->setPosition(w * 540 / 752, h * 37 / 44);
    background->addChild(goldIcon, 1);
    popIns.push_back(goldIcon);
    goldDigits = eng::Node::create();
    goldDigits->setPosition(goldIcon->getPositionX() + goldIcon->getContentSize().width / 2 + 4,
                            goldIcon->getPositionY());
    background->addChild(goldDigits, 1);
    popIns.push_back(goldDigits);
    // drawGold() at the end of this method looks up its digits by frame name, so the frames have
    // to be loaded first.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("nm.plist");

    // Positions for the guides and the flying clocks and coins. The bar is
    // placed before it is built, so world space is the bar's own space moved
    // by the bar's final place (0, 0).
    timeButtonPos = worldCentre(secondItem);
    goldIconPos = background->convertToWorldSpace(goldIcon->getPosition());
    // A guide position is set just for an item that has not been introduced yet and can be used in
    // this round. In a pk round all three are left as they were.
    if (!pk) {
        if (!eyeIntroduced && !security) onePos = worldCentre(eyeItem);
        if (!timeIntroduced) twoPos = worldCentre(secondItem);
        if (!besomIntroduced && !security) threePos = worldCentre(besomItem);
    }

    // The positions above must be read before this loop: with the background at scale 0, every
    // point inside it would map to the same spot.
    for (eng::Node* node : popIns) {
        node->setScale(0);
        node->runAction(createPopInAction(0.3f));
    }
    // Starting from the stored amount means that no count runs when the bar appears.
    shownGold = user->getAttrValue(UserData::GOLD);
    drawGold(shownGold);
}

// Gives a default point when the button or the background does not exist. In a window 1000 wide a
// bar 752 wide starts at 500 - 376 = 124, so the eye button at 117 in the bar comes out at 241.
eng::Vec2 FindToolBarView::worldCentre(FindToolBarItem* item) const {
    if (!item || !background) return eng::Vec2();
    // Measured without our own offset: the bar slides into (0, 0).
    eng::Vec2 inBar = background->nodeToParentTransform().apply(item->getPosition());
    return inBar;
}

FindToolBarItem* FindToolBarView::itemNamed(const std::string& name) const {
    for (FindToolBarItem* item : {eyeItem, secondItem, besomItem}) {
        if (item && item->getName() == name) return item;
    }
    // The bar holds either the time or the jiaoshui item, so a lookup of the other one ends here
    // and callers have to accept null.
    return nullptr;
}

int FindToolBarView::getUses(const std::string& name) const {
    if (name == FindToolBarItem::TOOLBAR_ITEM_EYE) return eyeUses;
    if (name == FindToolBarItem::TOOLBAR_ITEM_BESOM) return besomUses;
    if (name == FindToolBarItem::TOOLBAR_JIAOSHUI) return glueUses;
    return 0;
}

// ---- using an item ----------------------------------------------------------------------

void FindToolBarView::toolBarOnClick(const std::string& name, int price) {
    int left = topView ? topView->getLeftTime() : 0;
    // Without a top view the time left counts as 0, so presses do nothing.
    if (left < 1 || ispause) return;
    FindToolBarItem* item = itemNamed(name);
    // A press while the item's last use still plays is part of that use.
    if (item && item->isResting()) return;

    // The limit is tested before the gold, so a press past it shows the text even when the player
    // could not pay, and costs nothing.
    if (pk && name != FindToolBarItem::TOOLBAR_ITEM_TIME && getUses(name) >= PK_USE_LIMIT) {
        showLimitText(item);
        return;
    }
    UserData* user = UserData::sharedUserData();
    // Spending the last coin is allowed: 200 gold at a price of 200 leaves 0, while 199 leaves -1
    // and ends in this branch.
    if (user->getAttrValue(UserData::GOLD) - price < 0) {
        if (!freeUseSpent) {
            // The guided first use of an item is on the house.
            if (name == FindToolBarItem::TOOLBAR_ITEM_EYE || name == FindToolBarItem::TOOLBAR_ITEM_TIME ||
                name == FindToolBarItem::TOOLBAR_ITEM_BESOM) {
                // The free use is marked as spent only when the item did something, so a useless
                // press does not waste it.
                if (useItem(name, item, true)) {
                    freeUseSpent = true;
                    if (item) item->rest();
                }
            }
        } else if (left >= 2) {
            // With less than 2 left on the clock the shortage is not announced, the same bound
            // that ShowShopingDialog() keeps.
            ComEventDispacher::getInstance()->dispachEvent(EVENT_SHOP_GOLD_SHORT);
        }
        return;
    }
    if (!useItem(name, item, false)) return;  // it did nothing, so it costs nothing
    if (item) item->rest();
    // The free use goes first even when there is enough gold: it is marked as spent and the gold
    // stays untouched. The price is taken from the next use on, until actionJiHuo() grants another
    // free one.
    if (!freeUseSpent) {
        freeUseSpent = true;
    } else {
        goldSpent -= user->addAttrValue(UserData::GOLD, -price);
    }
    if (topView) topView->checkCondition(GuanKa::CONDITION_USE_DAOJU, true);
}

bool FindToolBarView::useItem(const std::string& name, FindToolBarItem* item, bool free) {
    ComEventDispacher* events = ComEventDispacher::getInstance();
    // A use passed as free does not count towards the pk limit.
    bool countPk = pk && !free;
    if (name == FindToolBarItem::TOOLBAR_ITEM_EYE) {
        // The eye needs a target left to point at; returning false keeps the caller from charging
        // for it.
        if (!round || !round->getOneTarget()) return false;
        AudioHelper::playEffect(SoundEffects::SKILL_EYE, false);
        events->dispachEvent(EVENT_EYE_USED);
        // The third counted use takes the count from 2 to 3 and locks the button. toolBarOnClick()
        // turns later presses away, so the lock picture is added once. The count rises even when
        // there is no button to lock.
        if (countPk && ++eyeUses >= PK_USE_LIMIT && item) item->lock();
        return true;
    }
    if (name == FindToolBarItem::TOOLBAR_ITEM_TIME) {
        AudioHelper::playEffect(SoundEffects::SKILL_TIME, false);
        events->dispachEvent(EVENT_TIME_ITEM_USED);
        return true;
    }
    if (name == FindToolBarItem::TOOLBAR_ITEM_BESOM) {
        // There must be something to sweep away: in a pk round the Config flag tells so, otherwise
        // the effect layer is asked.
        if (pk) {
            if (!Config::isBattleLayerHasJiaoShui) return false;
        } else if (!effects || !effects->isHaveBadEffect()) {
            return false;
        }
        events->dispachEvent(EVENT_BESOM_USED);
        if (countPk && ++besomUses >= PK_USE_LIMIT && item) item->lock();
        return true;
    }
    // Outside a pk round this item falls through to the false at the end.
    if (name == FindToolBarItem::TOOLBAR_JIAOSHUI && pk) {
        AudioHelper::playEffect(SoundEffects::ITEM_GLUE, false);
        events->dispachEvent(EVENT_SEND_ENEMY_GLUE);
        if (countPk && ++glueUses >= PK_USE_LIMIT && item) item->lock();
        return true;
    }
    return false;
}

void FindToolBarView::showLimitText(FindToolBarItem* item) {
    if (!item) return;
    eng::LabelTTF* text =
        eng::LabelTTF::create(LangFactory::sharedLangFactory()->getTest("battle_limit_eye"), "fonts/cartoon.ttf", 25);
    if (!text) return;
    text->setPosition(0, 20);
    text->setScale(0);
    item->addChild(text, 20);
    // The text grows for 0.15 s, then rises and fades together for 0.8 s. It removes itself last,
    // so repeated presses do not pile up labels on the button.
    text->runAction(eng::Sequence::create(
        eng::ScaleTo::create(0.15f, 1.0f),
        eng::Spawn::create(eng::MoveBy::create(0.8f, eng::Vec2(0, 30)), eng::FadeOut::create(0.8f), nullptr),
        eng::RemoveSelf::create(), nullptr));
}

void FindToolBarView::ShowShopingDialog(eng::Ref*) {
    if (topView && topView->getLeftTime() < 2) return;
    ComEventDispacher::getInstance()->dispachEvent(EVENT_SHOP_ON_CLICK);
}

void FindToolBarView::actionJiHuo(int n) {
    // This gives the player a free use again, and it happens before the range check, so it holds
    // for any n.
    freeUseSpent = false;
    static const char* const keys[] = {"ONEFINDITEM", "TWOFINDITEM", "THRFINDITEM"};
    if (n < 1 || n > 3) return;
    // The stored flag is set at once, with n = 2 setting "TWOFINDITEM"; the bar's own copy follows
    // 0.1 s later in markIntroduced().
    UserData::sharedUserData()->setAttrValue(keys[n - 1], 1);
    // The delayed callback takes no argument, so the number waits here for it.
    introducing = n;
    runAction(eng::Sequence::create(eng::DelayTime::create(0.1f),
                                    eng::CallFunc::create(this, callfunc_selector(FindToolBarView::markIntroduced)),
                                    nullptr));
}

void FindToolBarView::markIntroduced() {
    if (introducing == 1) eyeIntroduced = 1;
    if (introducing == 2) timeIntroduced = 1;
    if (introducing == 3) besomIntroduced = 1;
    introducing = 0;
}

// ---- gold ----------------------------------------------------------------------------------

void FindToolBarView::drawGold(int gold) {
    if (!goldDigits) return;
    // The number is rebuilt from nothing at each call, which also serves the steps of the running
    // count.
    goldDigits->removeAllChildren();
    std::string digits = T_String::itoa(gold);
    float x = 0;
    for (char c : digits) {
        char frame[16];
        std::snprintf(frame, sizeof frame, "nm_%c.png", c);
        eng::Sprite* digit = eng::Sprite::createWithSpriteFrameName(frame);
        if (!digit) continue;
        float dw = digit->getContentSize().width;
        // Digits are placed by their centres and their own widths: widths of 12, 8 and 12 give
        // centres at 6, 16 and 26. A digit without a frame is skipped and leaves no gap.
        digit->setPosition(x + dw / 2, 0);
        x += dw;
        goldDigits->addChild(digit);
    }
}

void FindToolBarView::updataGoldNumTTF() {
    // A change that comes during a count starts no second one. It is not lost, since
    // goldCountDone() reads the stored amount afresh.
    if (goldAnimating) return;
    int gold = UserData::sharedUserData()->getAttrValue(UserData::GOLD);
    goldDelta = gold - shownGold;
    if (goldDelta == 0) return;
    floatGoldChange(goldDelta);
    // A change of up to 4 either way is drawn at once; counting starts from 5.
    if (goldDelta >= -4 && goldDelta <= 4) {
        shownGold = gold;
        drawGold(gold);
        return;
    }
    goldAnimating = true;
    removeChildByTag(GOLD_COUNTER_TAG);
    // An invisible node serves as the counter: its x runs from 0 to goldDelta, and goldCountStep()
    // reads it as an amount. Going from 1000 to 820, an x of -90 shows 910.
    eng::Node* counter = eng::Node::create();
    counter->setVisible(false);
    addChild(counter, 0, GOLD_COUNTER_TAG);
    counter->runAction(eng::Sequence::create(
        ExtMoveTo::create(GOLD_COUNT_TIME, eng::Vec2(static_cast<float>(goldDelta), 0), this,
                          callfuncN_selector(FindToolBarView::goldCountStep)),
        eng::CallFunc::create(this, callfunc_selector(FindToolBarView::goldCountDone)), nullptr));
}

void FindToolBarView::goldCountStep(eng::Node* counter) {
    // shownGold keeps the old amount during the count, as x is added to it at every step. The cast
    // drops the fraction, so -90.7 counts as -90.
    if (counter) drawGold(shownGold + static_cast<int>(counter->getPositionX()));
}

void FindToolBarView::goldCountDone() {
    // Read from the user data, not worked out from goldDelta, so the display ends on the true
    // amount even if it changed meanwhile.
    shownGold = UserData::sharedUserData()->getAttrValue(UserData::GOLD);
    drawGold(shownGold);
    goldAnimating = false;
    removeChildByTag(GOLD_COUNTER_TAG);
}

void FindToolBarView::floatGoldChange(int change) {
    char text[32];
    // A negative number brings its own sign, so just a gain needs the plus written out.
    std::snprintf(text, sizeof text, change > 0 ? "+%d" : "%d", change);
    eng::LabelTTF* label = eng::LabelTTF::create(text, "fonts/cartoon.ttf", 44);
    if (!label || !goldDigits) return;
    if (change > 0) label->setColor(eng::Color3B(255, 206, 0));
    // Anchored at the right end, so a longer number grows to the left.
    label->setAnchorPoint(eng::Vec2(1, 0.5f));
    label->setPosition(goldDigits->getPositionX() + 90, goldDigits->getPositionY());
    background->addChild(label, 5);
    // The text climbs one and a half times the coin's height, 60 points for a coin 40 high.
    float rise = 1.5f * (goldIcon ? goldIcon->getContentSize().height : 30);
    label->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveBy::create(1.0f, eng::Vec2(0, rise)), eng::FadeOut::create(1.0f), nullptr),
        eng::RemoveSelf::create(), nullptr));
}

void FindToolBarView::showGoldSpriteFlash() {
    eng::Node* flash =
        createRoundEffect("Scenebook/Effect/gold/goldCoins2.sbi", this, callfunc_selector(FindToolBarView::coinFlashOver));
    if (!flash || !goldIcon) return;
    flash->setPosition(goldIcon->getPosition());
    background->addChild(flash, 10);
    coinFlashes.push_back(flash);
}

void FindToolBarView::coinFlashOver() {
    if (coinFlashes.empty()) return;
    // The callback does not name the flash that ended. They all play the same file, so the one
    // started first is taken.
    eng::Node* oldest = coinFlashes.front();
    coinFlashes.erase(coinFlashes.begin());
    oldest->removeFromParent();
}
