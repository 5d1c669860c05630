#pragma once
// The item bar at the bottom of the round: the eye, the time item (the glue
// in a battle) and the besom, bought with gold during the round; the gold
// counter; the shop button; and where its buttons are, for the guides.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "services/events/ComEventDispacher.h"

class FindCoreEffect;
class FindSceneTopView;
class NormalFind;

namespace eng {
class MenuItemImage;
class Sprite;
}

class FindToolBarItem : public eng::Node {
public:
    static const std::string TOOLBAR_ITEM_EYE;    // "Eye"
    static const std::string TOOLBAR_ITEM_TIME;   // "Time"
    static const std::string TOOLBAR_ITEM_BESOM;  // "Besom"
    static const std::string TOOLBAR_JIAOSHUI;    // "jiaoshui"
    static const std::map<std::string, int>& prices();

    using Callback = void (eng::Ref::*)(const std::string& name, int price);

    // `usable` false shows the clock picture instead and ignores presses.
    static FindToolBarItem* create(const std::string& name, eng::Ref* target, Callback callback, bool usable = true);
    bool initWithName(const std::string& name, eng::Ref* target, Callback callback, bool usable);

    void toolBarItemOnClick(eng::Ref* sender);
    const std::string& getName() const { return name; }
    int getPrice() const { return price; }
    eng::MenuItemImage* getMenuItem() const { return item; }
    void lock();
    // Ignores presses while the last use's effect plays.
    void rest();
    void restOver();
    bool isResting() const { return resting; }

private:
    std::string name;
    int price = 0;
    bool usable = true;
    eng::MenuItemImage* item = nullptr;  // in a menu that is our child
    eng::Ref* target = nullptr;          // the bar, our parent
    Callback callback = nullptr;
    bool resting = false;
};

class FindToolBarView : public eng::Node {
public:
    static bool ispause;

    static FindToolBarView* create();
    FindToolBarView();
    ~FindToolBarView() override;
    void initialize(FindCoreEffect* effects, NormalFind* round, bool pk);

    void setPause() { ispause = true; }
    void setResume() { ispause = false; }
    void updataGoldNumTTF();
    void showGoldSpriteFlash();
    eng::Vec2 getTimerItemPoint() const { return timeButtonPos; }
    eng::Vec2 getGoldSpritePoint() const { return goldIconPos; }
    eng::Vec2 getOneItemPos() const { return onePos; }
    eng::Vec2 getTwoItemPos() const { return twoPos; }
    eng::Vec2 getThreeItemPos() const { return threePos; }
    void actionJiHuo(int n);
    void toolBarOnClick(const std::string& name, int price);
    void ShowShopingDialog(eng::Ref* sender);

    FindSceneTopView* topView = nullptr;

    // Steps of the gold display and the introductions.
    void goldCountStep(eng::Node* counter);
    void goldCountDone();
    void markIntroduced();
    void coinFlashOver();

    int getShownGold() const { return shownGold; }
    bool isGoldAnimating() const { return goldAnimating; }
    bool isFreeUseSpent() const { return freeUseSpent; }
    int getUses(const std::string& name) const;
    // The gold the items really cost this round (free guided uses cost none).
    int getGoldSpent() const { return goldSpent; }

private:
    void drawGold(int gold);
    void floatGoldChange(int change);
    void showLimitText(FindToolBarItem* item);
    bool useItem(const std::string& name, FindToolBarItem* item, bool free);
    FindToolBarItem* itemNamed(const std::string& name) const;
    eng::Vec2 worldCentre(FindToolBarItem* item) const;

    int eyeIntroduced = 0;
    int timeIntroduced = 0;
    int besomIntroduced = 0;
    int introducing = 0;
    bool freeUseSpent = true;
    std::vector<eng::Node*> buttonShadows;
    eng::Vec2 onePos, twoPos, threePos;
    int eyeUses = 0, besomUses = 0, glueUses = 0;
    eng::Sprite* goldIcon = nullptr;
    eng::Sprite* background = nullptr;
    FindToolBarItem* eyeItem = nullptr;
    FindToolBarItem* besomItem = nullptr;
    FindToolBarItem* secondItem = nullptr;
    bool goldAnimating = false;
    eng::Vec2 timeButtonPos, goldIconPos;
    std::vector<eng::Node*> coinFlashes;
    int shownGold = 0;
    int goldDelta = 0;
    eng::Node* goldDigits = nullptr;
    FindCoreEffect* effects = nullptr;
    NormalFind* round = nullptr;
    bool pk = false;
    int goldSpent = 0;
    EventSubscription subscription;  // last: removed before the other members go
};
