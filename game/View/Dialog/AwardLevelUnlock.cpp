/*
 * Builds the bubble that offers to open or enter a hidden or gift level, and carries out the
 * choice made in it. The dialog turns the list row or station into a window point and a quadrant,
 * then hands the bubble two of its own methods as callbacks. The bubble picks one of three layouts
 * from the level's kind and the player's theme and places itself beside the point. Its buttons
 * lead back into the dialog, which checks the price, unlocks the level, records the selection,
 * posts a notice and removes itself.
 */
#include "View/Dialog/AwardLevelUnlock.h"

#include <cstdlib>

#include "View/Dialog/AwardStation.h"
#include "View/Navigation.h"
#include "View/Dialog/DialogNotices.h"
#include "View/Dialog/DialogPictures.h"
#include "View/Dialog/ExtMenuItemImage.h"
#include "View/Dialog/FullScreenShadeComponent.h"
#include "View/Dialog/Tips.h"
#include "View/Map/MapBackGuankaMissions.h"
#include "services/events/NotificationNames.h"
#include "services/texts/LangFactory.h"
#include "data/Config.h"
#include "data/GuanKa.h"
#include "data/Theme.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "player/UserData.h"

namespace {
const std::string FOLDER = "sbResources/AwardLevelUnlock/";
const eng::Color3B TEXT_COLOUR(69, 2, 11);
const eng::Color3B PRIZE_COLOUR(128, 38, 0);

// A label placed at a share (fx, fy) of its parent picture.
eng::LabelTTF* addText(eng::Node* on, const std::string& text, float size, float fx, float fy,
                       const eng::Color3B& colour = TEXT_COLOUR) {
    // Shares instead of pixels tie the text to the picture's size: on a bubble 400 wide, fx 0.275
    // gives x = 110.
    eng::LabelTTF* label = dialogLabel(text, size, colour);
    const eng::Size s = on->getContentSize();
    label->setPosition(fx * s.width, fy * s.height);
    on->addChild(label);
    return label;
}

// A world-map station as the unlock dialog sees it.
class MapStationView : public AwardStation {
public:
    // Each call is passed straight to the map station, so the station must stay alive as long as
    // this view is used.
    explicit MapStationView(MapBackGuankaMissions* station) : station_(station) {}
    eng::Node* getStationNode() override { return station_; }
    eng::Node* getImageSprite() override { return station_->getImageSprite(); }
    bool getIsPlayOverEffect() override { return station_->getIsPlayOverEffect(); }
    bool getIsRewardMisstion() override { return station_->getIsRewardMisstion(); }
    void specialMissionOpen() override { station_->specialMissionOpen(); }

private:
    MapBackGuankaMissions* station_;  // not owned
};

// The player can pay what opening the level costs.
bool canPayFor(const GuanKa& level) {
    // A balance equal to the price is enough: with needKey 3, three keys pass and two do not. The
    // notEnoughKeys test of the bubble is the exact opposite for hidden levels, so the two must
    // change together.
    UserData* user = UserData::sharedUserData();
    if (level.is_hidden()) return user->getAttrValue(UserData::KEY) >= level.needKey;
    return user->getAttrValue(UserData::GOLD) >= level.needGold;
}
}  // namespace

int windowQuadrant(const eng::Vec2& p, const eng::Size& window) {
    // In an 800 by 600 window the point (200, 450) gives the shares 0.25 and 0.75, so it is left
    // and upper, quadrant 1. A window side of zero or less skips the division and counts as left
    // or lower.
    const bool left = window.width <= 0 || p.x / window.width <= 0.5f;
    const bool lower = window.height <= 0 || p.y / window.height <= 0.5f;
    if (left) return lower ? 0 : 1;
    return lower ? 2 : 3;
}

// --- the bubble ----------------------------------------------------------------------

AwardLevelUnlockSubDialog* AwardLevelUnlockSubDialog::create() {
    return eng::createChecked<AwardLevelUnlockSubDialog>();
}

void AwardLevelUnlockSubDialog::initialize(GuanKa* level, AwardStation* station, int whichQuadrant,
                                           AwardLevelUnlock* dialog, eng::SEL_CallFunc unlock,
                                           eng::SEL_CallFunc comeIn, eng::Node* listCell) {
    owner = dialog;
    unlockSelector = unlock;
    comeInSelector = comeIn;
    quadrant = whichQuadrant;
    if (listCell && listCell->getParent()) {
        // The size stays zero because setShowPosition lowers the bubble by half the anchor's
        // height, which must have no effect on a row. The row's position is in its parent's
        // coordinates, so the parent converts it.
        anchorSize = eng::Size(0, 0);
        const eng::Vec2 cell = listCell->getPosition();
        anchorPoint = listCell->getParent()->convertToWorldSpace(eng::Vec2(cell.x + 20, cell.y + 50));
    } else if (station && station->getStationNode()) {
        eng::Node* node = station->getStationNode();
        anchorSize = node->getContentSize();
        eng::Node* image = station->getImageSprite();
        // The picture's position is measured inside the station, so the station itself converts
        // it. Without a picture the station's own origin is the target.
        anchorPoint = node->convertToWorldSpace(image ? image->getPosition() : eng::Vec2(0, 0));
    } else {
        // Neither a row nor a station is given, so the bubble points at the middle of the window.
        anchorSize = eng::Size(0, 0);
        anchorPoint = eng::Vec2(winSize.width / 2, winSize.height / 2);
    }
    if (!level) return;
    // Must be set before a layout is built: addHideLevel makes the prize picture's file name from
    // it, and the tips button later chooses its text by it.
    giftType = level->getMustGiftType();
    arrow = dialogPicture(FOLDER + "arrow.png");

    if (level->is_hidden()) {
        GuanKa* current = GuanKa::getone(UserData::sharedUserData()->getAtId());
        const int currentTheme = current ? std::atoi(current->theme.c_str()) : 0;
        // Themes are compared as numbers, since as text "10" would come before "9". A player in
        // theme 3 gets the hint for a level of theme 5, while a level of theme 3 already counts as
        // reached. If the current level has no record, its theme is taken as 0.
        if (currentTheme < std::atoi(level->theme.c_str())) {
            addNotFindLevel(level);
        } else {
            const bool locked = level->islocked();
            const bool notEnoughKeys = locked && UserData::sharedUserData()->getAttrValue(UserData::KEY) < level->needKey;
            addHideLevel(level, notEnoughKeys, locked);
        }
    } else if (level->is_giftmode()) {
        addAwardLevel(level);
    }
    setShowPosition();
    // A level that is neither hidden nor a gift has no layout and leaves the bubble null, so
    // nothing is added. The arrow lies above the bubble because their edges overlap.
    if (bubble) {
        addChild(bubble, 1);
        addChild(arrow, 2);
        setContentSize(bubble->getContentSize());
    }
}

eng::Menu* AwardLevelUnlockSubDialog::makeBubble(const std::string& picture) {
    bubble = dialogPicture(FOLDER + picture);
    menu = eng::Menu::create();
    menu->setPosition(0, 0);
    bubble->addChild(menu, 5);
    // BaseComponent passes touches on to this target; without it the buttons of the bubble would
    // get none.
    touchTarget = menu;
    return menu;
}

void AwardLevelUnlockSubDialog::addNothingItem(const std::string& picture, bool anchoredAtOrigin) {
    // Added after the buttons: the menu gives a touch to the first item under
    // it, so the buttons win and the rest of the bubble swallows the tap.
    ExtMenuItemImage* nothing = ExtMenuItemImage::create(
        picture, picture, this, menu_selector(AwardLevelUnlockSubDialog::smallTouchBGOnClick), false);
    if (!nothing) return;
    nothing->setSoundEnable(false);
    const eng::Size s = bubble->getContentSize();
    // The item takes the size of the whole bubble. Both placements below cover the same rectangle,
    // one from its corner and one from its centre.
    nothing->setContentSize(s);
    if (anchoredAtOrigin) {
        nothing->setAnchorPoint(eng::Vec2(0, 0));
        nothing->setPosition(0, 0);
    } else {
        nothing->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        nothing->setPosition(s.width / 2, s.height / 2);
    }
    menu->addChild(nothing);
}

void AwardLevelUnlockSubDialog::addNotFindLevel(GuanKa* level) {
    makeBubble("bg1.png");
    addText(bubble, dialogText("AwardLevelUnlockDialog_HideLevelTitle"), 28, 0.5f, 0.83f);
    std::string find = dialogText("AwardLevelUnlockDialog_FindTTF");
    const Theme* theme = Theme::getone(level->theme);
    const std::string site = theme ? LangFactory::sharedLangFactory()->words(theme->name) : std::string();
    // The mark is 6 characters long and its first occurrence is replaced: "Look in #site#!" with
    // the name "Desert" becomes "Look in Desert!". A text without the mark stays as it is, and an
    // unknown theme puts in an empty name.
    if (const auto at = find.find("#site#"); at != std::string::npos) find.replace(at, 6, site);
    addText(bubble, find, 20, 0.5f, 0.55f);
    addText(bubble, dialogText("AwardLevelUnlockDialog_FindAwardDascTTF"), 20, 0.5f, 0.265f);
    addNothingItem("sbResources/Common/tou4ming2.png", false);
}

void AwardLevelUnlockSubDialog::addHideLevel(GuanKa* level, bool notEnoughKeys, bool locked) {
    makeBubble("bg0.png");
    const eng::Size s = bubble->getContentSize();
    addText(bubble, dialogText("AwardLevelUnlockDialog_HideLevelTitle"), 28, 0.5f, 0.9f);
    eng::LabelTTF* unlockText = addText(bubble, dialogText("AwardLevelUnlockDialog_UnClockTTF"), 25, 0.275f, 0.65f);
    addText(bubble, dialogText("AwardLevelUnlockDialog_AwardDasc"), 25, 0.275f, 0.3f);
    eng::Sprite* prize = dialogPicture("sbResources/ReceiveRewardsDialog/" + giftType + ".png");
    prize->setPosition(0.65f * s.width, 0.3f * s.height);
    prize->setScale(0.8f);
    if (giftType == UserData::ATOM) prize->setRotation(90);
    bubble->addChild(prize);

    const std::string green = "sbResources/Common/smallGreenBtn.png";
    comeInButton = ExtMenuItemImage::create(green, green, dialogText("Common_ComeIn"), this,
                                            menu_selector(AwardLevelUnlockSubDialog::comeInBtnOnClick), true);
    const std::string byKey = "sbResources/Common/unLockBtnByKey.png";
    unlockButton = ExtMenuItemImage::create(byKey, byKey, std::to_string(level->needKey), 26.0f, 7.0f, 10.0f, this,
                                            menu_selector(AwardLevelUnlockSubDialog::unclockBtnOnClick), true);
    tipsButton = ExtMenuItemImage::create("sbResources/Common/tipsBtn.png", "sbResources/Common/tipsBtn_an.png", this,
                                          menu_selector(AwardLevelUnlockSubDialog::tipsBtnOnClick), false);
    if (comeInButton) {
        comeInButton->setPosition(0.5f * s.width, 0.65f * s.height);
        comeInButton->setVisible(false);
        menu->addChild(comeInButton);
    }
    if (unlockButton) {
        unlockButton->setPosition(0.7f * s.width, 0.625f * s.height);
        menu->addChild(unlockButton);
    }
    if (tipsButton) {
        tipsButton->setPosition(0.85f * s.width, 0.175f * s.height);
        menu->addChild(tipsButton);
    }
    addNothingItem("sbResources/Common/tou4ming21.png", true);

    // Three states share this layout. An open level swaps the unlock button and its text for the
    // enter button, a locked one with enough keys keeps the unlock button live, and one with too
    // few keys disables it.
    if (!locked) {
        if (comeInButton) comeInButton->setVisible(true);
        if (unlockButton) unlockButton->setVisible(false);
        unlockText->setVisible(false);
    } else if (notEnoughKeys) {
        if (unlockButton) unlockButton->setEnabled(false);
        shade = dialogPicture(FOLDER + "shade.png");
        shade->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        shade->setPosition(0.4875f * s.width, 0.645f * s.height);
        // Order 6 puts the cover above the menu, which makeBubble added at 5.
        bubble->addChild(shade, 6);
    }
}

void AwardLevelUnlockSubDialog::addAwardLevel(GuanKa* level) {
    makeBubble("bg2.png");
    const eng::Size s = bubble->getContentSize();
    // Positions here are offsets on a 358 by 232 picture, written as fractions so that they follow
    // the bubble's real size.
    addText(bubble, dialogText("AwardLevelUnlockDialog_GiftLevelTitle"), 28, 0.5f, 195.0f / 232);
    eng::LabelTTF* unlock = addText(bubble, dialogText("AwardLevelUnlockDialog_UnClockTTF"), 25, 33.0f / 358, 120.0f / 232);
    unlock->setAnchorPoint(eng::Vec2(0, 0.5f));
    eng::LabelTTF* upTo = addText(bubble, dialogText("AwardLevelUnlockDialog_UnClockZGTTF"), 25, 33.0f / 358,
                                  55.0f / 232, PRIZE_COLOUR);
    upTo->setAnchorPoint(eng::Vec2(0, 0.5f));
    eng::Sprite* gold = dialogPicture("sbResources/Common/gold.png");
    gold->setAnchorPoint(eng::Vec2(0, 0.5f));
    gold->setPosition(168.0f / 358 * s.width, 55.0f / 232 * s.height);
    bubble->addChild(gold);
    addText(bubble, "4888", 25, 255.0f / 358, 55.0f / 232, PRIZE_COLOUR);

    const std::string byGold = "sbResources/Common/unLockBtnByGold.png";
    unlockButton = ExtMenuItemImage::create(byGold, byGold, std::to_string(level->needGold), 26.0f, 7.0f, 10.0f, this,
                                            menu_selector(AwardLevelUnlockSubDialog::unclockBtnOnClick), true);
    if (unlockButton) {
        unlockButton->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // Adding half the button's width lines its left edge up with the coin picture below. On a
        // bubble 358 wide, a button 120 wide gets its centre at 168 + 60 = 228 and so starts at
        // 168.
        unlockButton->setPosition(168.0f / 358 * s.width + unlockButton->getContentSize().width / 2,
                                  121.0f / 232 * s.height);
        menu->addChild(unlockButton);
    }
    addNothingItem("sbResources/Common/tou4ming2.png", true);
}

void AwardLevelUnlockSubDialog::setShowPosition() {
    if (!arrow) return;
    const eng::Vec2 A = anchorPoint;
    const float aw = arrow->getContentSize().width;
    const float bubbleY = A.y - anchorSize.height / 2;
    // The bubble opens towards the middle of the window.
    const bool pointsLeft = quadrant == 0 || quadrant == 1;
    const bool upper = quadrant == 1 || quadrant == 3;
    arrow->setFlipX(pointsLeft);
    arrow->setAnchorPoint(eng::Vec2(pointsLeft ? 0.0f : 1.0f, upper ? 0.6f : 0.3f));
    // With A.x = 200 and an arrow 40 wide, the arrow covers 205 to 245 and the bubble starts at
    // 240. On the right side with A.x = 600, the arrow covers 545 to 585 and the bubble ends at
    // 560.
    arrow->setPosition(pointsLeft ? A.x + 5 : A.x - 15, A.y);
    if (!bubble) return;
    // In the upper half 70% of the bubble hangs below its anchor point, in the lower half 30%, so
    // the larger part reaches towards the middle of the window.
    bubble->setAnchorPoint(eng::Vec2(pointsLeft ? 0.0f : 1.0f, upper ? 0.7f : 0.3f));
    bubble->setPosition(pointsLeft ? A.x + aw : A.x - aw, bubbleY);
}

void AwardLevelUnlockSubDialog::unclockBtnOnClick(eng::Ref*) {
    // The owner may remove itself during this call and take the bubble along, so no member may be
    // used after it.
    if (owner && unlockSelector) (owner->*unlockSelector)();
}

void AwardLevelUnlockSubDialog::comeInBtnOnClick(eng::Ref*) {
    if (owner && comeInSelector) (owner->*comeInSelector)();
}

void AwardLevelUnlockSubDialog::tipsBtnOnClick(eng::Ref* sender) {
    Tips* tips = Tips::create();
    if (!tips) return;
    const std::string key = giftType == UserData::ATOM ? "IntroduceBoxDialog_InfoTTF_0" : "IntroduceBoxDialog_InfoTTF_1";
    tips->initialize(dynamic_cast<eng::Node*>(sender), dialogText(key), Tips::LEFT_TOP, 220);
    addChild(tips, 10);
}

// Does nothing on purpose: a tap on the bubble's background has to be claimed but must not close
// the dialog.
void AwardLevelUnlockSubDialog::smallTouchBGOnClick(eng::Ref*) {}

// --- the dialog ------------------------------------------------------------------------

AwardLevelUnlock* AwardLevelUnlock::create() {
    return eng::createChecked<AwardLevelUnlock>();
}

void AwardLevelUnlock::initialize(const std::string& levelId, AwardStation* at, eng::Node* cell) {
    level = GuanKa::getone(levelId);
    station = at;
    listCell = cell;
    eng::Vec2 point(winSize.width / 2, winSize.height / 2);
    if (listCell && listCell->getParent()) {
        // Only the quadrant is taken from this point; the bubble works out its own anchor from the
        // same row or station.
        point = listCell->getParent()->convertToWorldSpace(listCell->getPosition());
    } else if (station && station->getStationNode()) {
        eng::Node* image = station->getImageSprite();
        point = station->getStationNode()->convertToWorldSpace(image ? image->getPosition() : eng::Vec2(0, 0));
    }
    const int quadrant = windowQuadrant(point, winSize);

    FullScreenShadeComponent* shade = FullScreenShadeComponent::create();
    shade->setTag(LAYER_TYPE_TAG);
    shade->initialize(this, callfunc_selector(AwardLevelUnlock::bigTouchBGOnClick));
    // A tap anywhere else closes the bubble; so does Escape.
    setCancelButton(shade->getShadeButton());
    touchContainer->addChild(shade);

    subDialog = AwardLevelUnlockSubDialog::create();
    subDialog->setTag(LAYER_TYPE_TAG);
    subDialog->initialize(level, station, quadrant, this, callfunc_selector(AwardLevelUnlock::unclockBtnOnClick),
                          callfunc_selector(AwardLevelUnlock::comeInBtnOnClick), listCell);
    touchContainer->addChild(subDialog);
    addChild(touchContainer.get(), 1);
}

void AwardLevelUnlock::initialize(const std::string& levelId, MapBackGuankaMissions* at, eng::Node* cell) {
    // The dialog owns the wrapper, so the station pointer kept by the other overload lives as long
    // as the dialog. A null map station passes on as a null station.
    if (at) mapStation = std::make_unique<MapStationView>(at);
    initialize(levelId, mapStation.get(), cell);
}

void AwardLevelUnlock::close() {
    if (closed) return;
    // Set before the removal, which may release the last reference to the dialog; nothing here
    // touches a member afterwards.
    closed = true;
    removeFromParentAndCleanup(true);
}

void AwardLevelUnlock::comeInBtnOnClick() {
    if (!level || closed) {
        close();
        return;
    }
    // Keeps the dialog alive until the method returns, although close() takes it off its parent.
    eng::RefPtr<AwardLevelUnlock> keep(this);
    const bool locked = level->islocked();
    if (locked && !canPayFor(*level)) {
        // Opening it would hand the level over for less than its price.
        if (!level->is_hidden()) Navigation::openShop(getParent(), nullptr, nullptr, false);
        close();
        return;
    }
    // Both values must be read before unlock() changes the level's state. The notice carries
    // "true" when this call opens a locked level that has a station, otherwise "false".
    const std::string object = locked && station ? "true" : "false";
    // A level opened just now and not yet passed gets the hidden effect notice first. One that was
    // already open, or passed before, goes on to the check for lives.
    const bool playable = !locked || level->is_Passed();
    if (locked) level->unlock();
    // Stored before any notice goes out, so whoever reacts to the notice finds the new selection.
    Config::selectedGuankaId = level->id;
    if (!playable) {
        postDialogNotice(NOTIFY_SHOW_HIDDEN_EFFECT, object);
    } else if (UserData::sharedUserData()->getAttrValue(UserData::LIFE) > 0) {
        postDialogNotice(NOTIFY_SHOW_READY_TO_FIND_PANEL_NORMAL, object);
    } else {
        postDialogNotice(NOTIFY_SHOW_LIFEUPING_DIALOG, object);
    }
    close();
}

void AwardLevelUnlock::unclockBtnOnClick() {
    if (!level || closed) {
        close();
        return;
    }
    eng::RefPtr<AwardLevelUnlock> keep(this);
    // Without a station there is no effect to wait for or to play, so the entry path does the
    // price check, the unlocking and the notice.
    if (!station) {
        comeInBtnOnClick();
        return;
    }
    // While the lock effect still plays, the press just closes the dialog and nothing is unlocked.
    if (!station->getIsPlayOverEffect()) {
        close();
        return;
    }
    const bool gift = station->getIsRewardMisstion();
    if (gift) {
        if (UserData::sharedUserData()->getAttrValue(UserData::GOLD) < level->needGold) {
            // The shop is opened on the dialog's parent, so this has to come before close()
            // detaches the dialog.
            Navigation::openShop(getParent(), nullptr, nullptr, false);
            close();
            return;
        }
        // A gift level already open is not paid for a second time.
        if (level->islocked()) level->unlock();
    } else {
        // This call also closes the dialog. The reference held above keeps the dialog and its
        // station wrapper valid for the lines that follow.
        comeInBtnOnClick();
        // Not enough keys: nothing opened, so no door opens either.
        if (level->islocked()) return;
    }
    station->specialMissionOpen();
    // A gift level opened from a list row is unlocked without being selected or announced. A
    // hidden level had both done in comeInBtnOnClick.
    if (gift && !listCell) {
        Config::selectedGuankaId = level->id;
        postDialogNotice(NOTIFY_SHOW_AWARD_LEVEL, level->id);
    }
    // Has no effect for a hidden level, which is already closed by now.
    close();
}

void AwardLevelUnlock::bigTouchBGOnClick() { close(); }
