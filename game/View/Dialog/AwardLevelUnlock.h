#pragma once
// The unlock bubble over a hidden or gift station (or a row of the hidden
// level list): keys open a hidden level, gold a gift level, and an open level
// is entered from it. A tap outside the bubble closes it.

#include <memory>
#include <string>

#include "View/Dialog/BaseComponent.h"
#include "View/Dialog/ExtBaseModeDialog.h"

namespace eng {
class Menu;
class Sprite;
}
class AwardLevelUnlock;
class AwardStation;
class ExtMenuItemImage;
class GuanKa;
class MapBackGuankaMissions;

// Quadrant of a window point: 0 lower left, 1 upper left, 2 lower right,
// 3 upper right (a point on the middle line counts as left or lower).
int windowQuadrant(const eng::Vec2& point, const eng::Size& window);

// The speech bubble with its arrow, pointing at the station.
class AwardLevelUnlockSubDialog : public BaseComponent {
public:
    static AwardLevelUnlockSubDialog* create();
    void initialize(GuanKa* level, AwardStation* station, int quadrant, AwardLevelUnlock* owner,
                    eng::SEL_CallFunc unlockSelector, eng::SEL_CallFunc comeInSelector, eng::Node* listCell);

    // Hidden level of a theme the player has reached.
    void addHideLevel(GuanKa* level, bool notEnoughKeys, bool locked);
    // Hidden level of a theme still ahead.
    void addNotFindLevel(GuanKa* level);
    // Gift level.
    void addAwardLevel(GuanKa* level);
    void setShowPosition();

    void unclockBtnOnClick(eng::Ref* sender);
    void comeInBtnOnClick(eng::Ref* sender);
    void tipsBtnOnClick(eng::Ref* sender);
    void smallTouchBGOnClick(eng::Ref* sender);

    eng::Sprite* getBubble() const { return bubble; }
    eng::Sprite* getArrow() const { return arrow; }
    int getQuadrant() const { return quadrant; }
    eng::Menu* getMenu() const { return menu; }
    ExtMenuItemImage* getUnlockButton() const { return unlockButton; }
    ExtMenuItemImage* getComeInButton() const { return comeInButton; }
    ExtMenuItemImage* getTipsButton() const { return tipsButton; }
    // The grey cover over an unlock button the player cannot afford.
    eng::Sprite* getShade() const { return shade; }

private:
    eng::Menu* makeBubble(const std::string& picture);
    void addNothingItem(const std::string& picture, bool anchoredAtOrigin);

    eng::Sprite* bubble = nullptr;
    int quadrant = 0;
    eng::Size anchorSize;
    eng::Vec2 anchorPoint;
    eng::Sprite* arrow = nullptr;
    std::string giftType;
    AwardLevelUnlock* owner = nullptr;  // not owned
    eng::SEL_CallFunc unlockSelector = nullptr;
    eng::SEL_CallFunc comeInSelector = nullptr;

    eng::Menu* menu = nullptr;
    ExtMenuItemImage* unlockButton = nullptr;
    ExtMenuItemImage* comeInButton = nullptr;
    ExtMenuItemImage* tipsButton = nullptr;
    eng::Sprite* shade = nullptr;
};

class AwardLevelUnlock : public ExtBaseModeDialog {
public:
    static AwardLevelUnlock* create();

    // `station` and `listCell` may be null (opened from the list while the
    // station's theme is not on screen).
    void initialize(const std::string& levelId, AwardStation* station, eng::Node* listCell);
    // The same for a station of the world map.
    void initialize(const std::string& levelId, MapBackGuankaMissions* station, eng::Node* listCell);
    void unclockBtnOnClick();
    void comeInBtnOnClick();
    void bigTouchBGOnClick();

    GuanKa* getLevel() const { return level; }
    AwardLevelUnlockSubDialog* getSubDialog() const { return subDialog; }

private:
    // Removes the dialog once, however many ways ask for it.
    void close();

    GuanKa* level = nullptr;               // a catalogue record, not owned
    AwardStation* station = nullptr;       // not owned; may be null
    eng::Node* listCell = nullptr;         // not owned; may be null
    AwardLevelUnlockSubDialog* subDialog = nullptr;
    bool closed = false;
    // What a map station offers, seen through the station interface.
    std::unique_ptr<AwardStation> mapStation;
};
