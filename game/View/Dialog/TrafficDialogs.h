#pragma once
// A theme's traffic: the overview sells the bus ticket that passes its
// security stops, or lets the player play them; the path shows the stops
// with the current one and starts its round.

#include <string>
#include <vector>

#include "View/Dialog/BaseModeDialog.h"
#include "View/Dialog/DialogNotices.h"
#include "services/events/ComEventDispacher.h"

namespace eng {
class LabelTTF;
class Menu;
class Sprite;
}
class ExtMenuItemImage;
class Theme;

// The task line of stop n under a picture of `size`: the common text, and
// for stops 1-6 (n from 0) the stop's own words.
eng::LabelTTF* get_task_ttf(int n, const eng::Size& size);

// How many of the traffic levels, from the first, are passed.
int leadingPassedCount(const std::vector<std::string>& ids);

class TrafficIndexDialog : public BaseModeDialog {
public:
    static TrafficIndexDialog* create();
    TrafficIndexDialog();
    ~TrafficIndexDialog() override;

    void initialize(Theme* theme);
    void append_Title(int owned, int total);
    void append_Car();
    int getCurrentTicketNum(const std::vector<std::string>& ids);

    void buy_OnClick(eng::Ref* sender);
    void get_OnClick(eng::Ref* sender);
    void go_OnClick(eng::Ref* sender);
    void close_OnClick(eng::Ref* sender);
    void tips_OnClick(eng::Ref* sender);
    void buyGoodsSuccess();
    void buyGoodsSuccessAfter();
    void buyGoodsFailed();
    void removeFromParentT();

    eng::Sprite* getPanel() const { return panel; }
    eng::Menu* getMenu() const { return menu; }
    ExtMenuItemImage* getBuyButton() const { return buyButton; }
    ExtMenuItemImage* getPlayButton() const { return playButton; }
    ExtMenuItemImage* getRideOnButton() const { return rideOnButton; }
    ExtMenuItemImage* getCloseButton() const { return closeButton; }
    eng::LabelTTF* getTitle() const { return title; }
    bool isWaitingForPayment() const { return purchase.waiting(); }

private:
    Theme* theme = nullptr;  // a catalogue record, not owned
    eng::Sprite* panel = nullptr;
    eng::Menu* menu = nullptr;
    eng::LabelTTF* title = nullptr;
    ExtMenuItemImage* buyButton = nullptr;
    ExtMenuItemImage* playButton = nullptr;
    ExtMenuItemImage* rideOnButton = nullptr;
    ExtMenuItemImage* closeButton = nullptr;
    PendingPurchase purchase;
    // The host said the ticket is paid; its stops are passed a moment later.
    bool ticketPaid = false;
    bool closing = false;
    EventSubscription subscription;  // last: removed before the other members go
};

class TrafficGoDialog : public BaseModeDialog {
public:
    static TrafficGoDialog* create();
    TrafficGoDialog();
    ~TrafficGoDialog() override;

    void initialize(Theme* theme);
    void init_Bg();
    void get_Back_Btn();
    void get_Go_Btn_Frist(int i, int total);
    void get_Go_Btn_Second(int i, int total);
    void append_Playing_Number(int i);
    void get_Start_Btn();
    void append_Title(int i, int total);
    void append_Bottom_Line();
    void append_Task_Desc(eng::Sprite* sprite, int n);
    void append_Task_Desc_Btn(eng::Node* item, int n);
    int get_ing_I(const std::vector<std::string>& ids);
    void oppendMissions();
    void oppendMissionsOver();

    void go_OnClick(eng::Ref* sender);
    void back_OnClick(eng::Ref* sender);
    void tips_OnClick(eng::Ref* sender);

    eng::Sprite* getPanel() const { return panel; }
    eng::Menu* getMenu() const { return menu; }
    ExtMenuItemImage* getNowButton() const { return nowButton; }
    ExtMenuItemImage* getStartButton() const { return startButton; }
    eng::Sprite* getLockSprite() const { return lockSprite; }
    eng::Node* getUnlockEffect() const { return unlockEffect; }
    // The passed stop, the next stop (a lock) and its up-arrow; null when not drawn.
    eng::Sprite* getPassedStop() const { return passedStop; }
    eng::Sprite* getNextStop() const { return nextStop; }
    eng::Sprite* getUpArrow() const { return upArrow; }
    eng::LabelTTF* getTitle() const { return title; }

private:
    Theme* theme = nullptr;  // not owned
    eng::Size panelSize;
    eng::Sprite* panel = nullptr;
    eng::Node* unlockEffect = nullptr;
    eng::Sprite* lockSprite = nullptr;
    ExtMenuItemImage* nowButton = nullptr;
    ExtMenuItemImage* tipsButton = nullptr;

    eng::Menu* menu = nullptr;
    ExtMenuItemImage* backButton = nullptr;
    ExtMenuItemImage* startButton = nullptr;
    eng::Sprite* passedStop = nullptr;
    eng::Sprite* nextStop = nullptr;
    eng::Sprite* upArrow = nullptr;
    eng::LabelTTF* title = nullptr;
    bool leaving = false;
};
