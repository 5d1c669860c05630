#pragma once
// The shop: gold packs for real money in a row the player drags sideways,
// the gold held in the top right corner rolling up after a purchase, and a
// warning first when a pack would lift the gold above what may be kept.

#include <map>
#include <string>
#include <vector>

#include "View/Dialog/BaseComponent.h"
#include "View/Dialog/BaseModeDialog.h"
#include "View/Dialog/DialogNotices.h"
#include "services/events/ComEventDispacher.h"
#include "engine/widgets/TapOrDrag.h"

namespace eng {
class LabelTTF;
class Menu;
class MenuItem;
class Sprite;
}
class ExtMenuItemImage;
class ShopDialog;

// One gold pack as the host sells it.
struct ShopPack {
    int gold;
    int tier;  // 1-5, the analytics texts' number
    const char* kind;
    const char* code;
    const char* price;
};

// The packs row: pictures, buy buttons and the back button.
class ShopComponent : public BaseComponent {
public:
    // Tag of the transparent tap area over a pack.
    static constexpr int TAP_AREA_TAG = 112233;
    // A touch that moves this far sideways is a drag, not a tap.
    static constexpr float TAP_SLOP = 5.0f;

    // The left scroll limit of the row.
    static float rightX;

    static ShopComponent* create();
    ShopComponent();

    void initialize(const std::map<int, int>& goods, const std::vector<float>& formerPrices, ShopDialog* shop);
    eng::Sprite* getShopItem(int gold, float formerPrice);
    void buyBtnOnClick(eng::Ref* sender);
    void closeBtnOnClick(eng::Ref* sender);
    void touchLayerOnClick(eng::Ref* sender);
    void showMenuChaildDisplay();
    // Brings the row back inside its limits.
    void touchCancelled();

    void registerWithTouchDispatcher() override;
    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void touchCancelled(eng::Touch* touch) override;

    float getRestX() const { return restX; }
    eng::Node* getGoodsLayer() const { return goodsLayer; }
    eng::Node* getReflectionLayer() const { return reflectionLayer; }
    eng::Menu* getGoodsMenu() const { return goodsMenu; }
    eng::Menu* getCloseMenu() const { return closeMenu; }
    // The buy button of a pack, or null.
    ExtMenuItemImage* buyButtonFor(int gold) const;

private:
    void endTouch(eng::Touch* touch, bool cancelled);

    bool canBeginTouch = true;
    float restX = 0;
    float itemWidth = 0;
    eng::Node* goodsLayer = nullptr;
    eng::Node* reflectionLayer = nullptr;
    std::vector<eng::MenuItem*> menuItems;
    bool goodsClaimed = false;
    bool tapAllowed = false;
    ShopDialog* shopDialog = nullptr;  // not owned
    eng::Menu* closeMenu = nullptr;
    bool closeClaimed = false;

    eng::Menu* goodsMenu = nullptr;
    eng::TapOrDrag tapRule;
};

// What the warning before a pack asks of the dialog that opened it.
class GoldPayment {
public:
    // The player goes on with the pack of `gold`.
    virtual void doPay(int gold) = 0;

protected:
    ~GoldPayment() = default;
};

class ShopDialog : public eng::LayerColor, public GoldPayment {
public:
    static constexpr int COUNTER_TAG = 1234;

    // Every pack the host sells; the shop shows the first three.
    static const std::vector<ShopPack>& packs();
    static const ShopPack* packFor(int gold);

    static ShopDialog* create();
    ShopDialog();
    ~ShopDialog() override;
    bool init() override;

    // `target`/`selector` are called when the shop closes.
    void initialize(eng::Ref* target, eng::SEL_CallFunc selector, bool hideTitle);

    void registerWithTouchDispatcher() override;
    void onExit() override;
    bool touchBegan(eng::Touch* touch) override;

    void buyOnClick(eng::Ref* sender, int gold);
    void doPay(int gold) override;
    void buyGoodsSuccess();
    void buyGoodsFailed();
    void updataGold();
    void updataGoldByNode(eng::Node* node);
    void goldEffectOver();
    // The back button: the component is gone, the opener is told.
    void closed();

    ShopComponent* getComponent() const { return component; }
    eng::LabelTTF* getGoldLabel() const { return goldLabel; }
    eng::Node* getTitleBar() const { return titleBar; }
    int getDisplayedGold() const { return displayedGold; }
    bool isGoldCounterBusy() const { return goldCounterBusy; }
    bool isWaitingForPayment() const { return purchase.waiting(); }

private:
    void showGold(int gold);
    void leaveStage();

    eng::Ref* callbackTarget = nullptr;  // not owned
    eng::SEL_CallFunc callbackSelector = nullptr;
    eng::Size winSize;
    eng::Sprite* goldIcon = nullptr;
    std::map<int, int> goodsTable;
    std::vector<float> formerPrices;
    int displayedGold = 0;
    bool goldCounterBusy = false;
    eng::LabelTTF* goldLabel = nullptr;
    float pendingAmount = 0;

    PendingPurchase purchase;
    ShopComponent* component = nullptr;
    eng::Node* titleBar = nullptr;
    bool registered = false;
    bool left = false;
    EventSubscription subscription;  // last: removed before the other members go
};

// The warning before a pack whose gold would not all be kept.
class MessageBoxDialog : public BaseModeDialog {
public:
    static MessageBoxDialog* create();
    void initialize(int goldAmount);
    void okBtnOnClick(eng::Ref* sender);
    void cancelBtnOnClick(eng::Ref* sender);
    void showMenuChaildDisplay();
    void removeFromParentT();

    eng::Sprite* getPanel() const { return panel; }
    eng::Menu* getMenu() const { return menu; }
    ExtMenuItemImage* getGoOnButton() const { return goOnButton; }
    ExtMenuItemImage* getCancelButton() const { return cancelButton; }

private:
    void leave();

    eng::Sprite* panel = nullptr;
    int goldAmount = 0;
    eng::Menu* menu = nullptr;
    ExtMenuItemImage* goOnButton = nullptr;
    ExtMenuItemImage* cancelButton = nullptr;
};
