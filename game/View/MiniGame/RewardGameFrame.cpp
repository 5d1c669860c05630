/*
 * Supplies the reward games with screen pieces, touch forwarding and the steps around a win. The
 * add functions build nodes, hang them in the given layer and return plain pointers, good only
 * while the layer keeps those children. CloseMenuTouch holds such a pointer, so a game calls
 * drop() before it clears its children. A win goes through drawPrize and openRewardDialog, and the
 * dialog's callback then leads to lockLevel and announceGameLeft. drawPrize works on the level
 * named in Config::selectedGuankaId, while lockLevel takes its level from the caller.
 */
#include "View/MiniGame/RewardGameFrame.h"

#include <cstdio>

#include "View/Dialog/DialogPictures.h"
#include "View/Dialog/ExtMenuItemImage.h"
#include "View/Dialog/ReceiveRewards/ReceiveRewardsSceneDialog.h"
#include "services/events/ComEventDispacher.h"
#include "services/events/NotificationNames.h"
#include "services/texts/LangFactory.h"
#include "data/Config.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"

namespace reward_game {

namespace {
constexpr const char* TITLE_PLATE = "shake/reward_title.png";
constexpr const char* CLOSE_BUTTON = "sbResources/Common/closeBtn.png";
constexpr const char* HAND = "sbResources/hand/hand-02.png";
constexpr const char* TEXT_FONT = "fonts/cartoon.ttf";
constexpr const char* CAPTION_FONT = "Marker Felt";
constexpr float TEXT_SIZE = 30;
const eng::Size TEXT_BOX(800, 40);

// Falls back to an empty label when the text label can't be made, so callers position and add the
// result without a null check.
eng::LabelTTF* boxedText(const std::string& text) {
    eng::LabelTTF* label = eng::LabelTTF::create(text, TEXT_FONT, TEXT_SIZE, TEXT_BOX, eng::TextAlignment::Center,
                                                 eng::VerticalTextAlignment::Center);
    return label ? label : eng::LabelTTF::create();
}
}  // namespace

eng::Sprite* addTitle(eng::Node* layer, const std::string& titleKey, int z) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Sprite* plate = dialogPicture(TITLE_PLATE);
    plate->setAnchorPoint(eng::Vec2(0.5f, 1));
    // The top edge is the anchor, so the plate reaches 10 units past the top of the window.
    plate->setPosition(win.width / 2, win.height + 10);
    layer->addChild(plate, z);
    eng::LabelTTF* title = boxedText(dialogText(titleKey));
    const eng::Size p = plate->getContentSize();
    // The title is a child of the plate, so its place is measured inside the plate and not in the
    // window.
    title->setPosition(p.width / 2, p.height / 2);
    plate->addChild(title);
    return plate;
}

eng::LabelTTF* addInstruction(eng::Node* layer, const std::string& key, int z, int tag) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::LabelTTF* line = boxedText(dialogText(key));
    line->setPosition(win.width / 2, 30);
    layer->addChild(line, z, tag);
    return line;
}

eng::Menu* addCloseMenu(eng::Node* layer, eng::Ref* target, eng::SEL_MenuHandler selector) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Menu* menu = eng::Menu::create();
    menu->setTouchEnabled(false);
    menu->setPosition(0, 0);
    // If the button can't be made, the menu is still added, only empty; closeButtonIn then returns
    // null.
    if (ExtMenuItemImage* close = ExtMenuItemImage::create(CLOSE_BUTTON, CLOSE_BUTTON, target, selector, true)) {
        const eng::Size b = close->getContentSize();
        // The inset scales with the picture: a button 60 wide is placed at win.width - 42.
        close->setPosition(win.width - 0.7f * b.width, win.height - 0.7f * b.height);
        menu->addChild(close);
    }
    layer->addChild(menu, 10);
    return menu;
}

eng::MenuItem* closeButtonIn(eng::Menu* closeMenu) {
    if (!closeMenu || closeMenu->getChildren().empty()) return nullptr;
    return dynamic_cast<eng::MenuItem*>(closeMenu->getChildren().front());
}

// Decided anew at each touch start; the answer settles whether moved and ended pass the rest of
// that touch on.
bool CloseMenuTouch::began(eng::Touch* touch) {
    closeClaimed = closeMenu && closeMenu->touchBegan(touch);
    return closeClaimed;
}

void CloseMenuTouch::moved(eng::Touch* touch) {
    if (closeClaimed && closeMenu) closeMenu->touchMoved(touch);
}

void CloseMenuTouch::ended(eng::Touch* touch) {
    if (!closeClaimed) return;
    // Cleared before the button acts, because this object may no longer exist afterwards.
    closeClaimed = false;
    if (!closeMenu) return;
    // The button's action may remove the layer and the menu with it.
    eng::Menu* menu = closeMenu;
    // The local pointer and the extra reference keep the menu alive through touchEnded. This
    // object is a member of the game layer and can go with it, so no member is read after the
    // call.
    menu->retain();
    menu->touchEnded(touch);
    menu->release();
}

// Clearing the claim as well makes a later moved or ended for the same touch do nothing.
void CloseMenuTouch::drop() {
    closeMenu = nullptr;
    closeClaimed = false;
}

eng::Sprite* handPicture() { return dialogPicture(HAND); }

void postHideMapBigMission(bool hide) {
    // Not autoreleased: this is also posted from destructors, while the
    // pool may be draining.
    auto* value = new eng::StringObject(hide ? "true" : "false");
    eng::NotificationCenter::getInstance().postNotification(NOTIFY_HIDE_MAP_BIG_MISSION, value);
    // Gives up the reference from new, so an observer that keeps the value needs its own.
    value->release();
}

GuanKa* selectedLevel() { return GuanKa::getone(Config::selectedGuankaId); }

// An empty result means no level or no gift; both are logged, and callers must test for it before
// using front().
std::vector<Gift> drawPrize(bool noGrant) {
    GuanKa* level = selectedLevel();
    if (!level) {
        eng::log("reward game: there is no level \"%s\" to draw a prize from", Config::selectedGuankaId.c_str());
        return {};
    }
    std::vector<Gift> prizes = level->get_Gift_OnWin(noGrant);
    if (prizes.empty()) eng::log("reward game: level %s gave no prize", level->getid().c_str());
    return prizes;
}

// Fills the text in two passes: #num# becomes the count, then #goods# becomes the text looked up
// under the prize's type.
std::string prizeCaption(const Gift& prize) {
    LangFactory* texts = LangFactory::sharedLangFactory();
    return LangFactory::convertKeyWord(texts->createTest("prize_caption", "#num#", std::to_string(prize.count)),
                                       "#goods#", texts->getTest(prize.type));
}

eng::LabelTTF* prizeCaptionLabel(const Gift& prize, float fontSize, const eng::Size& box, const eng::Color3B& colour) {
    eng::LabelTTF* label = eng::LabelTTF::create(prizeCaption(prize), CAPTION_FONT, fontSize, box,
                                                 eng::TextAlignment::Center, eng::VerticalTextAlignment::Center);
    if (!label) label = eng::LabelTTF::create();
    label->setColor(colour);
    return label;
}

// Only shows the prize, it grants nothing: the caller has done that through drawPrize or by
// itself. The selector runs on the dialog's OK, or at once when the dialog can't be made.
void openRewardDialog(eng::Node* parent, const Gift& prize, eng::Ref* target, eng::SEL_CallFunc selector) {
    if (!parent) {
        eng::log("reward game: no screen to show the prize on");
        return;
    }
    ReceiveRewardsSceneDialog* dialog = ReceiveRewardsSceneDialog::createFromSceneFile();
    if (!dialog) {
        // The prize is granted already; the game goes on as after the dialog.
        if (target && selector) (target->*selector)();
        return;
    }
    dialog->initialize(prize.type, prize.count, target, selector);
    parent->addChild(dialog, REWARD_DIALOG_Z);
}

void lockLevel(GuanKa* level) {
    if (level) level->lock();
}

void announceGameLeft() { ComEventDispacher::getInstance()->dispachEvent(EVENT_REWARD_GAME_CLOSED); }

}  // namespace reward_game
