#pragma once
// The special-item picker: a panel hanging on a rope at the top left of the
// round. Pulling the rope lowers or raises it; the panel offers the atom bomb
// and Lei Feng with the number the player owns. An owned item is used on a
// tap (the round hears events 36 and 37); one the player has none of asks
// the round to explain it.

#include <string>

#include "View/Dialog/BaseComponent.h"

namespace eng {
class Sprite;
class Menu;
}

class SpecitalItemComponent : public BaseComponent {
public:
    static constexpr int TOUCH_PRIORITY = -128;
    static constexpr int BADGE_TAG = 10;
    // Called with the tapped item and whether it is the Lei Feng item.
    using ItemCallback = void (eng::Ref::*)(eng::Node*, bool*);

    static SpecitalItemComponent* create();
    SpecitalItemComponent();
    ~SpecitalItemComponent() override;
    bool init() override;
    void registerWithTouchDispatcher() override;

    void initialize(eng::Ref* target, ItemCallback selector);

    void sanjiaoMenuClick(eng::Ref* sender = nullptr);
    void runactionShenZi(eng::Node* item);
    void hiddenSprite(eng::Node* node);
    void menuItemOnClick(eng::Ref* sender);
    void add_Number(eng::Node* item);
    void setpause() { canTouchRope = false; }
    void setresume() { canTouchRope = true; }

    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch*) override {}
    void touchEnded(eng::Touch*) override {}
    void touchCancelled(eng::Touch*) override {}

    bool isOpened() const { return opened; }
    bool isCanTouchRope() const { return canTouchRope; }
    eng::Sprite* getPanel() const { return panel; }
    eng::Sprite* getRope() const { return rope; }
    eng::Menu* getItemMenu() const { return itemMenu; }

private:
    eng::Size winSize;
    bool canTouchRope = true;
    eng::Sprite* panel = nullptr;  // a child
    eng::Sprite* rope = nullptr;   // a child of the panel
    eng::Menu* itemMenu = nullptr; // a child of the panel
    std::string itemKeys[2];
    bool opened = false;
    eng::Ref* callbackTarget = nullptr;  // not owned
    ItemCallback callbackSelector = nullptr;
};
