/*
 * Sells gold packs from a row that scrolls sideways, and rolls the gold counter up when the gold
 * arrives. A tap goes from the row to the shop, which compares the amount with the gold limit and
 * then either asks for the payment or puts up a warning that can still go on to it. The answer
 * comes back as an event, and a separate gold event moves the counter. One purchase runs at a
 * time, and new presses are ignored while one is waiting or the counter is rolling. Closing runs
 * from the row to the shop and on to the opener.
 */
#include "View/Dialog/ShopDialog.h"

#include <cmath>

#include "View/Dialog/DialogPictures.h"
#include "View/Dialog/ExtBaseModeDialog.h"
#include "View/Dialog/ExtMenuItemImage.h"
#include "View/Common/ExtMoveTo.h"
#include "app/AudioHelper.h"
#include "app/SoundEffects.h"
#include "services/events/ComEventDispacher.h"
#include "services/events/NotificationNames.h"
#include "services/host/BiTexts.h"
#include "services/host/HostBridge.h"
#include "app/texts/SceneFileFactory.h"
#include "data/Config.h"
#include "data/T_String.h"
#include "engine/base/Log.h"
#include "engine/base/StringObject.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "player/UserData.h"

namespace {
const std::string FOLDER = "sbResources/ShopDialog/";
const std::string CLEAR = "sbResources/Common/tou4ming2.png";

// Reads the amount that initialize attached to the button as text. A sender that is not a node or
// carries no such text gives 0, an amount for which packFor finds no pack.
int goldOf(eng::Ref* sender) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    auto* amount = node ? dynamic_cast<eng::StringObject*>(node->getUserObject()) : nullptr;
    return amount ? amount->intValue() : 0;
}

// The search goes on behind the inserted text, so a replacement that contains the searched word is
// not replaced again. The searched word must not be empty, since an empty one is found at every
// position and the loop would not end.
void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}
}  // namespace

// --- the packs row -------------------------------------------------------------------

float ShopComponent::rightX = 0;

ShopComponent* ShopComponent::create() {
    auto* component = new ShopComponent();
    if (!component->init()) {
        delete component;
        return nullptr;
    }
    component->autorelease();
    component->setTouchEnabled(true);
    return component;
}

// "5 points or more" is a drag: the shared rule counts a move beyond its slop.
ShopComponent::ShopComponent() : tapRule(std::nextafter(TAP_SLOP, 0.0f), eng::TapOrDrag::Measure::Horizontal) {}

void ShopComponent::registerWithTouchDispatcher() {
    // After the shop's own registration, so the row sees touches first.
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, BaseModeDialog::takeTouchPriority(),
                                                                           true);
}

// Lays out one pack per entry of the map, which is sorted by gold, so the smallest amount stands
// on the left. The former prices are matched by position in that order; a missing one counts as 0,
// which means no sale price.
void ShopComponent::initialize(const std::map<int, int>& goods, const std::vector<float>& formerPrices,
                               ShopDialog* shop) {
    shopDialog = shop;
    const float W = winSize.width;
    const float H = winSize.height;
    eng::Sprite* shadePicture = dialogPicture(FOLDER + "bgShade.png");
    eng::Sprite* background = dialogPicture(FOLDER + "bg.png");
    background->setPosition(W / 2, shadePicture->getContentSize().height / 2);
    addChild(background);
    // Background, reflections, shade and packs are added from back to front, so the shade lies
    // over the reflections but under the packs.
    reflectionLayer = eng::Node::create();
    addChild(reflectionLayer);
    shadePicture->setPosition(background->getPosition());
    addChild(shadePicture);
    goodsLayer = eng::Node::create();
    addChild(goodsLayer);
    const float backgroundY = background->getPosition().y;
    eng::Sprite* title = dialogPicture(FOLDER + "title.png");
    title->setAnchorPoint(eng::Vec2(0.5f, 0));
    title->setPosition(W / 2, backgroundY - 0.4f * background->getContentSize().height);
    eng::LabelTTF* titleText = dialogLabel(dialogText("ShopDialog_BuyGold"), 23);
    titleText->setPosition(title->getContentSize().width / 2, title->getContentSize().height / 2);
    title->addChild(titleText);
    addChild(title);

    goodsMenu = eng::Menu::create();
    goodsMenu->setPosition(0, 0);
    goodsMenu->setTag(ExtBaseModeDialog::MENU_TYPE_TAG);
    const int n = static_cast<int>(goods.size());
    float packHeight = 0;
    int i = 0;
    for (const auto& [gold, price] : goods) {
        const float former = i < static_cast<int>(formerPrices.size()) ? formerPrices[static_cast<std::size_t>(i)] : 0;
        eng::Sprite* pack = getShopItem(gold, former);
        const eng::Size p = pack->getContentSize();
        if (i == 0) {
            itemWidth = p.width;
            packHeight = p.height;
            const int fit = static_cast<int>(W / (p.width + 20));
            // With fewer packs than fit the row cannot scroll at all.
            rightX = n >= fit ? restX - (p.width - 20) * static_cast<float>(n - fit) : 0;
            // Centres a row of as many packs as fit. With a window of 800 and packs of 200, three
            // fit at 220 each; restX is 400 - 220 - 100 = 80, and the 640 wide row leaves 80 on
            // both sides.
            restX = W / 2 - (p.width + 20) * static_cast<float>(fit - 1) / 2 - p.width / 2;
            if (n < fit) rightX = restX;
            goodsLayer->setPosition(restX, 0);
            reflectionLayer->setPosition(restX, 0);
        }
        pack->setAnchorPoint(eng::Vec2(0.5f, 0));
        // Measured inside the moving layer, not the window: packs 200 wide have their centres at
        // 100, 320 and 540, whatever the scroll position.
        const eng::Vec2 at((itemWidth + 20) * static_cast<float>(i) + itemWidth / 2, backgroundY);
        pack->setPosition(at);
        goodsLayer->addChild(pack);
        eng::Sprite* reflection = dialogPicture(FOLDER + "itemReflect.png");
        reflection->setPosition(at.x, 0.9f * at.y);
        reflectionLayer->addChild(reflection);

        const std::string green = "sbResources/Common/smallGreenBtn.png";
        ExtMenuItemImage* buy = ExtMenuItemImage::create(green, green, dialogText("Common_RMB") + std::to_string(price),
                                                         24.0f, this, menu_selector(ShopComponent::buyBtnOnClick), true);
        if (buy) {
            buy->setPosition(at.x, at.y + 0.65f * buy->getContentSize().height);
            // Hidden here and popped in by showMenuChaildDisplay once the whole row has been
            // built.
            buy->setVisible(false);
            buy->setUserObject(eng::StringObject::create(std::to_string(gold)));
            goodsMenu->addChild(buy);
            menuItems.push_back(buy);
        }
        // A transparent item as large as the pack makes the whole picture a buy button. It shares
        // handler and amount with the green button, and its tag tells the handler which of the two
        // was pressed.
        if (eng::MenuItemImage* area =
                eng::MenuItemImage::create(CLEAR, CLEAR, this, menu_selector(ShopComponent::buyBtnOnClick))) {
            area->setTag(TAP_AREA_TAG);
            area->setUserObject(eng::StringObject::create(std::to_string(gold)));
            area->setContentSize(p);
            area->setPosition(at.x, at.y + p.height / 2);
            goodsMenu->addChild(area);
            menuItems.push_back(area);
        }
        ++i;
    }
    // Covers the whole row so a drag that starts between packs reaches the menu.
    if (eng::MenuItemImage* cover =
            eng::MenuItemImage::create(CLEAR, CLEAR, this, menu_selector(ShopComponent::touchLayerOnClick))) {
        cover->setAnchorPoint(eng::Vec2(0, 0));
        cover->setPosition(0, backgroundY);
        // Three packs of 200 give 220 * 2 + 200 = 640, as no gap follows the last pack. The test
        // on n keeps the number of gaps from becoming -1 when there are no packs.
        cover->setContentSize(eng::Size((itemWidth + 20) * static_cast<float>(n > 0 ? n - 1 : 0) + itemWidth, packHeight));
        goodsMenu->addChild(cover);
        menuItems.push_back(cover);
    }
    // The menu is a child of the scrolling layer, so the buttons move with their packs. The close
    // menu further down is added to the component itself and stays in place.
    goodsLayer->addChild(goodsMenu);
    touchTarget = goodsMenu;
    showMenuChaildDisplay();

    closeMenu = eng::Menu::create();
    closeMenu->setPosition(0, 0);
    closeMenu->setTag(ExtBaseModeDialog::MENU_TYPE_TAG);
    if (ExtMenuItemImage* back = ExtMenuItemImage::create("sbResources/Common/back.png", "sbResources/Common/back_an.png",
                                                          this, menu_selector(ShopComponent::closeBtnOnClick), false)) {
        const eng::Size b = back->getContentSize();
        back->setPosition(0.6f * b.width, H - 0.6f * b.height);
        closeMenu->addChild(back);
    }
    addChild(closeMenu, 2);
}

eng::Sprite* ShopComponent::getShopItem(int gold, float formerPrice) {
    eng::Sprite* pack = dialogPicture(FOLDER + "buyGoldBg.png");
    const eng::Size p = pack->getContentSize();
    std::string title = dialogText("ShopDialog_GoldTitle");
    replaceAll(title, "#num#", std::to_string(gold));
    // Dark on the yellow pack.
    eng::LabelTTF* titleLabel = dialogLabel(title, 28, eng::Color3B(120, 60, 0));
    titleLabel->setPosition(0.5f * p.width, 0.92f * p.height);
    pack->addChild(titleLabel);
    // The picture is chosen by the amount, for example "gold2700.png", so a new pack needs a
    // picture named after its gold.
    eng::Sprite* coins = dialogPicture(FOLDER + "gold" + std::to_string(gold) + ".png");
    coins->setPosition(0.5f * p.width, 0.6f * p.height);
    pack->addChild(coins);
    if (formerPrice != 0) {
        eng::LabelTTF* former = dialogLabel(dialogText("Common_Sale") + T_String::ftoa(formerPrice), 18,
                                            eng::Color3B(153, 153, 153));
        former->setPosition(0.5f * p.width, 0.3f * p.height);
        pack->addChild(former);
        eng::Sprite* strike = dialogPicture(FOLDER + "line.png");
        // The line is put on the same spot as the former price and added after it, so the price
        // reads as struck out.
        strike->setPosition(former->getPosition());
        pack->addChild(strike);
    }
    return pack;
}

// The list also holds the transparent pack areas with the same amounts. The cast leaves those out,
// so the result is the green button itself, or null when there is none for this amount.
ExtMenuItemImage* ShopComponent::buyButtonFor(int gold) const {
    for (eng::MenuItem* item : menuItems) {
        auto* button = dynamic_cast<ExtMenuItemImage*>(item);
        if (button && goldOf(button) == gold) return button;
    }
    return nullptr;
}

void ShopComponent::showMenuChaildDisplay() { popInHiddenButtons(goodsMenu); }

bool ShopComponent::touchBegan(eng::Touch* touch) {
    // One finger at a time; the shop swallows the others.
    if (!canBeginTouch || !tapRule.begin(touch)) return false;
    canBeginTouch = false;
    tapAllowed = true;
    // Both menus are offered the touch, and their answers are kept so that moves and the end go to
    // the menu that took it. The result is true even when neither did, so a finger on the
    // background can still drag the row.
    goodsClaimed = goodsMenu && goodsMenu->touchBegan(touch);
    closeClaimed = closeMenu && closeMenu->touchBegan(touch);
    return true;
}

void ShopComponent::touchMoved(eng::Touch* touch) {
    if (!tapRule.follows(touch)) return;
    tapRule.move(touch);
    // The row moves by the finger's last step: from 300 to 312 shifts it by 12. There is no limit
    // during the drag; the row is brought back when the finger lifts.
    const float dx = touch->getLocation().x - touch->getPreviousLocation().x;
    goodsLayer->setPositionX(goodsLayer->getPosition().x + dx);
    // Copies the position instead of adding the step again, so the reflections cannot drift away
    // from their packs.
    reflectionLayer->setPositionX(goodsLayer->getPosition().x);
    if (goodsClaimed) goodsMenu->touchMoved(touch);
    if (closeClaimed) closeMenu->touchMoved(touch);
}

void ShopComponent::endTouch(eng::Touch* touch, bool cancelled) {
    if (!tapRule.follows(touch)) return;
    // The close menu's handler removes this component from its parent. The reference keeps the
    // object valid until this method has finished.
    eng::RefPtr<ShopComponent> keep(this);
    canBeginTouch = true;
    if (cancelled) {
        tapRule.reset();
    } else if (!tapRule.end(touch)) {
        // The rule has judged the touch a drag. This has to be known before the goods menu gets
        // the end of the touch, because that call may run buyBtnOnClick, which reads tapAllowed.
        tapAllowed = false;
    }
    if (goodsClaimed) {
        goodsClaimed = false;
        if (cancelled) {
            goodsMenu->touchCancelled(touch);
        } else {
            goodsMenu->touchEnded(touch);
        }
    }
    // The call without an argument settles the row. It comes before the close menu's turn, because
    // closing removes the layers that it works on.
    touchCancelled();
    if (closeClaimed) {
        closeClaimed = false;
        if (cancelled) {
            closeMenu->touchCancelled(touch);
        } else {
            closeMenu->touchEnded(touch);
        }
    }
}

void ShopComponent::touchEnded(eng::Touch* touch) { endTouch(touch, false); }
void ShopComponent::touchCancelled(eng::Touch* touch) { endTouch(touch, true); }

// Brings a row that was dragged too far back to its nearer limit. With restX at 80 a row left at
// 130 slides back to 80 in 0.15 seconds, while one lying between the two limits stays where it is.
void ShopComponent::touchCancelled() {
    if (!goodsLayer) return;
    const float x = goodsLayer->getPosition().x;
    float to = x;
    if (x > restX) {
        to = restX;
    } else if (x < rightX) {
        to = rightX;
    }
    if (to == x) return;
    for (eng::Node* layer : {goodsLayer, reflectionLayer}) {
        // Stops an earlier slide first, so that two of them do not pull the same layer.
        layer->stopAllActions();
        layer->runAction(eng::MoveTo::create(0.15f, eng::Vec2(to, 0)));
    }
}

void ShopComponent::buyBtnOnClick(eng::Ref* sender) {
    // Refuses the end of a drag, and also a press that arrives after closing has cleared the link
    // to the shop.
    if (!tapAllowed || !shopDialog) return;
    // The buy button sounds itself when pressed; the pack area does not.
    if (auto* node = dynamic_cast<eng::Node*>(sender); node && node->getTag() == TAP_AREA_TAG) {
        AudioHelper::playEffect(SoundEffects::BUTTON_CLICK, false);
    }
    shopDialog->buyOnClick(sender, goldOf(sender));
}

// Does nothing on purpose of its own: the item behind it exists to take touches between the packs,
// not to react to them.
void ShopComponent::touchLayerOnClick(eng::Ref*) {}

void ShopComponent::closeBtnOnClick(eng::Ref*) {
    // Removing the component may drop its last other reference, so it holds itself. The shop is
    // copied to a local and the member cleared first; the shop is told last, when the row is
    // already gone.
    eng::RefPtr<ShopComponent> keep(this);
    ShopDialog* shop = shopDialog;
    shopDialog = nullptr;
    removeAllChildren();
    removeFromParentAndCleanup(true);
    if (shop) shop->closed();
}

// --- the shop --------------------------------------------------------------------------

const std::vector<ShopPack>& ShopDialog::packs() {
    // The row shows three of these five packs. Its button texts take their prices from goodsTable,
    // while doPay asks for the payment with the entry here, so the two must agree: 2700 for 6,
    // 8888 for 18 and 15888 for 29.
    static const std::vector<ShopPack> all = {
        {2700, 1, "1", "0", "6"},     {8888, 2, "1", "1", "18"},   {15888, 3, "1", "2", "29"},
        {38888, 4, "2", "3", "68"},   {78888, 5, "2", "4", "128"},
    };
    return all;
}

// The pointer leads into a static list and stays valid. Null means that no pack has exactly this
// amount, which callers have to check.
const ShopPack* ShopDialog::packFor(int gold) {
    for (const ShopPack& pack : packs()) {
        if (pack.gold == gold) return &pack;
    }
    return nullptr;
}

ShopDialog* ShopDialog::create() {
    return eng::createChecked<ShopDialog>();
}

ShopDialog::ShopDialog() {
    // Events can arrive from here on, before initialize has built anything; updataGold therefore
    // tests for the label.
    subscription = EventSubscription(this, {
        {EVENT_GOLD_CHANGED, callfunc_selector(ShopDialog::updataGold)},
        {EVENT_PAY_SUCCESS, callfunc_selector(ShopDialog::buyGoodsSuccess)},
        {EVENT_PAY_FAILED, callfunc_selector(ShopDialog::buyGoodsFailed)},
    });
    // Its counterpart with "false" is sent by leaveStage.
    postDialogNotice(NOTIFY_HIDE_MAP_BIG_MISSION, "true");
}

ShopDialog::~ShopDialog() = default;

bool ShopDialog::init() {
    winSize = eng::Director::getInstance()->getWinSize();
    if (!eng::LayerColor::initWithColor(eng::Color4B(0, 0, 0, 200), winSize.width, winSize.height)) return false;
    setTouchEnabled(true);
    return true;
}

void ShopDialog::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, BaseModeDialog::takeTouchPriority(),
                                                                           true);
}

// The row takes the finger it follows; any other finger is swallowed here so
// that it cannot reach the screen under the shop.
bool ShopDialog::touchBegan(eng::Touch*) { return true; }

// Builds the gold box before the row and fills its number last. The callback is kept until closed
// calls it.
void ShopDialog::initialize(eng::Ref* target, eng::SEL_CallFunc selector, bool hideTitle) {
    callbackTarget = target;
    callbackSelector = selector;
    const float W = winSize.width;
    const float H = winSize.height;
    if (!hideTitle) {
        eng::Sprite* bar = dialogPicture("sbResources/Common/title.png");
        bar->setPosition(W / 2, 0.85f * H);
        eng::LabelTTF* text = dialogLabel(dialogText("ShopDialog_TitleTTF"), 22);
        text->setAnchorPoint(eng::Vec2(0.49f, 0.5f));
        text->setPosition(bar->getContentSize().width / 2, 0.7f * bar->getContentSize().height);
        bar->addChild(text);
        addChild(bar, 1);
        titleBar = bar;
    }
    goldIcon = dialogPicture(FOLDER + "gold.png");
    goldIcon->setPosition(0.9f * W, 0.925f * H);
    const eng::Size box = goldIcon->getContentSize();
    if (eng::Node* coin = SceneFileFactory::sharedSceneFileFactory()->createEffect("Scenebook/Effect/mapIcon/jinbi.sbi")) {
        coin->setPosition(0.155f * box.width, 0.6f * box.height);
        goldIcon->addChild(coin);
    }
    goldLabel = dialogLabel("", 22);
    goldLabel->setPosition(0.575f * box.width, 0.6f * box.height);
    goldIcon->addChild(goldLabel);
    addChild(goldIcon, 3);

    // The former prices follow the table's order: 2700 has 0 and so no struck-out price, 8888
    // shows 20 and 15888 shows 35.
    goodsTable = {{2700, 6}, {8888, 18}, {15888, 29}};
    formerPrices = {0, 20, 35};
    component = ShopComponent::create();
    component->setTag(ExtBaseModeDialog::LAYER_TYPE_TAG);
    component->initialize(goodsTable, formerPrices, this);
    addChild(component, 2);
    // Also serves as the first fill: it reads the record into displayedGold, writes the label and
    // opens the shop for presses. It needs goldLabel, so it has to stand after the label's
    // creation.
    goldEffectOver();
}

void ShopDialog::showGold(int gold) { goldLabel->setString(std::to_string(gold)); }

void ShopDialog::buyOnClick(eng::Ref*, int gold) {
    // A press while a purchase is still at work (asked, or its gold rolling
    // in) is a double click, not a second purchase.
    if (purchase.waiting() || goldCounterBusy) return;
    const int held = UserData::sharedUserData()->getAttrValue(UserData::GOLD);
    // Reaching the limit exactly is allowed. With a limit of 20000 and 15000 held, 2700 makes
    // 17700 and is asked for at once, while 8888 makes 23888 and brings the warning.
    if (Config::shared()->get_I("max_gold") >= gold + held) {
        doPay(gold);
        return;
    }
    MessageBoxDialog* warning = MessageBoxDialog::create();
    if (!warning) return;
    warning->initialize(gold);
    addChild(warning, 10);
}

// The one place that starts a payment, reached directly from buyOnClick or from the warning's
// go-on button. It does not look at the gold limit, since the player has by then agreed to exceed
// it, but it tests for a waiting purchase again.
void ShopDialog::doPay(int gold) {
    const ShopPack* pack = packFor(gold);
    if (!pack) return;
    if (purchase.waiting()) {
        // One purchase at a time: a second one would be granted the first
        // one's answer.
        eng::log("shop: still waiting for the payment of %d gold; %d gold not asked for", static_cast<int>(pendingAmount),
                 gold);
        return;
    }
    // Stored before the request, so that an answer finds the amount even if it comes while ask is
    // still running. buyGoodsSuccess uses it to find the pack.
    pendingAmount = static_cast<float>(gold);
    purchase.ask(pack->kind, pack->code, pack->price);
    sendBiData(BiTexts::shopTierClick(pack->tier));
}

void ShopDialog::buyGoodsSuccess() {
    // An answer without a waiting purchase is ignored, so one payment is not reported twice.
    if (!purchase.takeAnswer()) return;
    // The gold and the purchase counter are already in the record (handed
    // over with the host's confirmation); the counter rolls up from here.
    const ShopPack* pack = packFor(static_cast<int>(pendingAmount));
    if (!pack) return;
    const int times = UserData::sharedUserData()->getAttrValue("pay_times");
    for (const std::string& text : BiTexts::shopTierPaid(pack->tier, times)) sendBiData(text);
}

// Ends the waiting so that the player can try again. The amount shown stays as it is, and nothing
// is reported.
void ShopDialog::buyGoodsFailed() { purchase.takeAnswer(); }

void ShopDialog::updataGold() {
    // A change that comes while the counter is rolling is not lost: goldEffectOver reads the
    // record again at the end.
    if (goldCounterBusy || !goldLabel) return;
    const int gold = UserData::sharedUserData()->getAttrValue(UserData::GOLD);
    const int d = gold - displayedGold;
    // A difference of up to 4 in either direction is written at once; a larger one is rolled.
    if (d >= -4 && d <= 4) {
        displayedGold = gold;
        showGold(gold);
        return;
    }
    goldCounterBusy = true;
    // A finished counter node stays attached until the next roll, when it is removed here, so
    // there is one at most.
    if (eng::Node* old = getChildByTag(COUNTER_TAG)) old->removeFromParentAndCleanup(true);
    eng::Node* counter = eng::Node::create();
    counter->setPosition(0, 0);
    addChild(counter, 0, COUNTER_TAG);
    // The empty node's x serves as the running number. From 1000 shown to 3700 in the record it
    // moves from 0 to 2700 in 0.75 seconds, and at x = 1350 the label reads 2350.
    counter->runAction(eng::Sequence::create(
        ExtMoveTo::create(0.75f, eng::Vec2(static_cast<float>(d), 0), this, callfuncN_selector(ShopDialog::updataGoldByNode)),
        eng::CallFunc::create(this, callfunc_selector(ShopDialog::goldEffectOver)), nullptr));
}

void ShopDialog::updataGoldByNode(eng::Node* node) {
    // displayedGold keeps the starting amount during the roll, and the fraction of x is cut off.
    // goldEffectOver sets the exact number afterwards.
    showGold(displayedGold + static_cast<int>(node->getPosition().x));
}

void ShopDialog::goldEffectOver() {
    displayedGold = UserData::sharedUserData()->getAttrValue(UserData::GOLD);
    showGold(displayedGold);
    goldCounterBusy = false;
}

void ShopDialog::closed() {
    // The opener's function may remove the shop, so the shop holds itself until its own removal is
    // done.
    eng::RefPtr<ShopDialog> keep(this);
    if (callbackTarget && callbackSelector) (callbackTarget->*callbackSelector)();
    removeFromParentAndCleanup(true);
}

void ShopDialog::leaveStage() {
    // The cleanup runs once, however often it is called, so the notice is not sent a second time.
    if (left) return;
    left = true;
    subscription.cancel();
    // Still unanswered: given up, a late answer hands nothing over.
    purchase.takeAnswer();
    postDialogNotice(NOTIFY_HIDE_MAP_BIG_MISSION, "false");
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile("sbResources/jinbi/jinbi.plist");
}

// The labels go away with the children, so the pointers are cleared as well. A later updataGold
// then stops at its test instead of writing to a removed label.
void ShopDialog::onExit() {
    leaveStage();
    stopAllActions();
    removeAllChildren();
    goldLabel = nullptr;
    component = nullptr;
    eng::LayerColor::onExit();
}

// --- the warning -------------------------------------------------------------------------

MessageBoxDialog* MessageBoxDialog::create() {
    return eng::createChecked<MessageBoxDialog>();
}

// Asks whether to buy although the gold would pass the limit. The amount is kept for okBtnOnClick,
// which hands it back to the shop.
void MessageBoxDialog::initialize(int gold) {
    goldAmount = gold;
    const float W = winSize.width;
    const float H = winSize.height;
    panel = dialogPicture("sbResources/MessageBox/bg.png");
    const eng::Size p = panel->getContentSize();
    panel->setPosition(W / 2, H + p.height);
    addChild(panel, 1, PANEL_TAG);
    const eng::Color3B dark(66, 0, 0);
    eng::LabelTTF* title = dialogLabel(dialogText("MessageBoxDialog_TitleTTF"), 32, dark);
    title->setPosition(0.5f * p.width, 0.85f * p.height);
    panel->addChild(title);
    eng::LabelTTF* info = dialogLabel(dialogText("MessageBoxDialog_Info1TTF"), 22, dark);
    info->setHorizontalAlignment(eng::TextAlignment::Center);
    info->setPosition(0.5f * p.width, 0.575f * p.height);
    panel->addChild(info);
    std::string most = dialogText("MessageBoxDialog_Info2TTF");
    // The text gives the limit in units of 10000, with the remainder dropped: 500000 becomes 50,
    // and 999999 becomes 99.
    replaceAll(most, "#MaxGold#", std::to_string(Config::shared()->get_I("max_gold") / 10000));
    eng::LabelTTF* limit = dialogLabel(most, 21, eng::Color3B(255, 0, 0));
    limit->setHorizontalAlignment(eng::TextAlignment::Center);
    limit->setPosition(0.5f * p.width, 0.45f * p.height);
    panel->addChild(limit);

    menu = eng::Menu::create();
    menu->setPosition(0, 0);
    goOnButton = ExtMenuItemImage::create("sbResources/Common/smallGreenBtn.png", "sbResources/Common/smallGreenBtn.png",
                                          dialogText("Common_GoOnBtn"), 28.0f, this,
                                          menu_selector(MessageBoxDialog::okBtnOnClick), true);
    cancelButton = ExtMenuItemImage::create("sbResources/Common/smallBlueBtn.png", "sbResources/Common/smallBlueBtn.png",
                                            dialogText("Common_CancelBtn"), 28.0f, this,
                                            menu_selector(MessageBoxDialog::cancelBtnOnClick), true);
    if (goOnButton) goOnButton->setPosition(0.275f * p.width, 0.2f * p.height);
    if (cancelButton) cancelButton->setPosition(0.725f * p.width, 0.2f * p.height);
    // The buttons start hidden and are popped in when the entrance has ended. One that could not
    // be created is left out.
    for (ExtMenuItemImage* button : {goOnButton, cancelButton}) {
        if (!button) continue;
        button->setVisible(false);
        menu->addChild(button);
    }
    panel->addChild(menu);
    touchTarget = menu;
    AudioHelper::playEffect(SoundEffects::DIALOG_OPEN, false);
    panel->runAction(dialogEntrance(eng::Vec2(W / 2, 0.45f * H), eng::Vec2(W / 2, H / 2), this,
                                    callfunc_selector(MessageBoxDialog::showMenuChaildDisplay)));
}

void MessageBoxDialog::showMenuChaildDisplay() { popInHiddenButtons(menu); }

void MessageBoxDialog::okBtnOnClick(eng::Ref*) {
    // The panel needs another 0.3 seconds to leave, so both buttons are switched off first; a
    // second press cannot ask for the payment again.
    if (goOnButton) goOnButton->setEnabled(false);
    if (cancelButton) cancelButton->setEnabled(false);
    // Works through the parent, so the dialog has to be added directly to the object that pays, as
    // buyOnClick does. With another parent nothing is asked for and the panel just leaves.
    if (auto* shop = dynamic_cast<GoldPayment*>(getParent())) shop->doPay(goldAmount);
    leave();
}

void MessageBoxDialog::cancelBtnOnClick(eng::Ref*) {
    if (goOnButton) goOnButton->setEnabled(false);
    if (cancelButton) cancelButton->setEnabled(false);
    fadeOutShade();
    leave();
}

void MessageBoxDialog::leave() {
    const float W = winSize.width;
    const float p = panel->getContentSize().height;
    // Ends an entrance that may still be running, so it does not move the panel against the exit.
    panel->stopAllActions();
    // In a window 480 high a panel 300 high goes to y 300 and then to 780. Its lower edge is then
    // at 630, out of view, and the dialog removes itself.
    panel->runAction(eng::Sequence::create(eng::MoveTo::create(0.1f, eng::Vec2(W / 2, p)),
                                           eng::MoveTo::create(0.2f, eng::Vec2(W / 2, winSize.height + p)),
                                           eng::CallFunc::create(this, callfunc_selector(MessageBoxDialog::removeFromParentT)),
                                           nullptr));
}

void MessageBoxDialog::removeFromParentT() { removeFromParentAndCleanup(true); }
