#pragma once
// The bar across the top of the map: the return button and the gold, life
// and key counters. The counters follow the player's record; the key button
// opens and closes the hidden-level list.

#include "engine/core/Node.h"
#include "services/events/ComEventDispacher.h"

class ExtMenuItemImage;
namespace eng {
class LabelTTF;
class Menu;
class Sprite;
}  // namespace eng

// What the top bar's key button asks of the layer that holds the bar.
class TitleNodeHost {
public:
    // Slides the hidden-level list in, or out when it is shown.
    virtual void createSpecialMissionScrollView() = 0;
    // The list while it is shown, else null.
    virtual eng::Node* getSpecialMissionList() const = 0;

protected:
    ~TitleNodeHost() = default;
};

class MapBackGroundTitleNode : public eng::Node {
public:
    static MapBackGroundTitleNode* create();
    MapBackGroundTitleNode();
    ~MapBackGroundTitleNode() override;
    bool init() override;

    void updataGold();
    void updataKey();
    void updataLife();
    void updateLeftTime(float dt);
    void lifeCallBack(eng::Ref* sender);
    void moneyCallBack(eng::Ref* sender);
    void returnCallBack(eng::Ref* sender);
    void keyCallBack(eng::Ref* sender);
    void setShowType();
    // "HIDE_SPECIAL_SCROLL_VIEW": closes the list if it is open.
    void hideScrollView(eng::Ref* object);
    // "HIDE_MAP_BIG_MISSION": "true" shrinks the buttons away, "false" grows them back.
    void hideTitleNode(eng::Ref* flag);
    void setMissionSize(int n);

    ExtMenuItemImage* getMoneyButton() const { return moneyButton; }
    ExtMenuItemImage* getKeyButton() const { return keyButton; }
    ExtMenuItemImage* getLifeButton() const { return lifeButton; }
    ExtMenuItemImage* getReturnButton() const { return returnButton; }
    eng::LabelTTF* getGoldLabel() const { return goldLabel; }
    eng::LabelTTF* getKeyLabel() const { return keyLabel; }
    eng::LabelTTF* getLifeLabel() const { return lifeLabel; }
    eng::LabelTTF* getLifeTimeLabel() const { return lifeTimeLabel; }
    eng::Sprite* getKeyArrow() const { return keyArrow; }
    bool isListShown() const { return listShown; }
    int getSecondsToLife() const { return secondsToLife; }

private:
    ExtMenuItemImage* moneyButton = nullptr;
    eng::LabelTTF* goldLabel = nullptr;
    ExtMenuItemImage* keyButton = nullptr;
    eng::LabelTTF* keyLabel = nullptr;
    ExtMenuItemImage* lifeButton = nullptr;
    eng::LabelTTF* lifeTimeLabel = nullptr;
    eng::LabelTTF* lifeLabel = nullptr;
    eng::Menu* menu = nullptr;
    ExtMenuItemImage* returnButton = nullptr;
    eng::Size winSize;
    eng::Sprite* keyArrow = nullptr;
    int secondsToLife = 0;
    bool busy = false;
    bool listShown = false;
    float barScale = 1.0f;
    EventSubscription subscription;  // last: removed before the other members go
};
