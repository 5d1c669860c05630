#pragma once
// The lives dialog: how many lives are left and how long until the next one
// comes back, ticking once a second; with no life left it offers to refill
// them all through the host's payment.

#include <string>

#include "View/Dialog/BaseModeDialog.h"
#include "View/Dialog/DialogNotices.h"
#include "services/events/ComEventDispacher.h"

namespace eng {
class LabelTTF;
class Menu;
class Node;
class Sprite;
}
class ExtMenuItemImage;

class LifeUpingDialog : public BaseModeDialog {
public:
    // The refill's product as the host receives it.
    static constexpr const char* PAY_KIND = "1";
    static constexpr const char* PAY_CODE = "5";
    static constexpr const char* PAY_PRICE = "6";
    static constexpr float PURCHASE_LIVES = 16;

    static LifeUpingDialog* create();
    LifeUpingDialog();
    ~LifeUpingDialog() override;

    // `target`/`selector` are called when the dialog closes by its buttons;
    // the target is retained until then (it must not be an ancestor).
    void initialize(eng::Ref* target, eng::SEL_CallFunc selector);

    void close_OnClick(eng::Ref* sender);
    void addLife_OnClick(eng::Ref* sender);
    void buyGoodsSuccess();
    void buySucessAfter();
    void buyGoodsFailed();
    void updateLeftTime(float dt);
    void showMenuChaildDisplay();
    void removeFromParentT();

    eng::Node* getRoot() const { return root; }
    eng::LabelTTF* getUpingTitle() const { return upingTitle; }
    eng::LabelTTF* getFullTitle() const { return fullTitle; }
    eng::Sprite* getNoLifeSprite() const { return noLifeSprite; }
    eng::Sprite* getNextLifeSprite() const { return nextLifeSprite; }
    eng::LabelTTF* getCountdownLabel() const { return countdownLabel; }
    eng::LabelTTF* getLifeCountLabel() const { return lifeCountLabel; }
    ExtMenuItemImage* getOkButton() const { return okButton; }
    ExtMenuItemImage* getAddLifeButton() const { return addLifeButton; }
    ExtMenuItemImage* getCloseButton() const { return closeButton; }
    int getSecondsToNextLife() const { return secondsToNextLife; }
    bool isWaitingForPayment() const { return purchase.waiting(); }

private:
    void init_Bg();
    void add_Cls_Btn();
    void init_Add_Btn();
    void initOkBtn();
    void init_NowLife_Number();
    void init_Counter();
    void showTitles(int lives);

    eng::LabelTTF* upingTitle = nullptr;
    eng::LabelTTF* fullTitle = nullptr;
    // Kept alive while the dialog lives: the opener (the failed-level dialog)
    // leaves the screen before the lives dialog closes.
    eng::RefPtr<eng::Ref> callbackTarget;
    eng::SEL_CallFunc callbackSelector = nullptr;
    eng::Sprite* bgSprite = nullptr;
    eng::Vec2 bgPosition;
    eng::Size bgSize;
    float bgBottom = 0;
    eng::Sprite* noLifeSprite = nullptr;
    int secondsToNextLife = 0;
    eng::LabelTTF* countdownLabel = nullptr;
    eng::LabelTTF* lifeCountLabel = nullptr;
    eng::Sprite* nextLifeSprite = nullptr;
    ExtMenuItemImage* okButton = nullptr;
    ExtMenuItemImage* addLifeButton = nullptr;
    ExtMenuItemImage* closeButton = nullptr;
    // Its address marks the buttons that pop in at the entrance.
    std::string popInMark;
    float purchaseKind = 0;
    PendingPurchase purchase;

    eng::Node* root = nullptr;
    eng::Menu* menu = nullptr;
    int livesAtStart = 0;
    // Replaced by a fresh dialog after a refill: the fresh one keeps the
    // map's markers hidden, so this one must not show them again.
    bool handedOver = false;
    bool refillPaid = false;  // confirmed; the fresh dialog is on its way
    EventSubscription subscription;  // last: removed before the other members go
};
