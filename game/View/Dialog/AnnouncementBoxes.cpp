/*
 * Builds two announcement dialogs, one for a hidden level and one for a new theme. Each
 * initialize() reads the selected level, adds its parts hidden and starts a timed sequence that
 * reveals them: the first box picks them by a step number kept as the tag, the second by their
 * being hidden. Closing either one works once, tears the box down and only then hands over, with a
 * notice to the next dialog or through the caller's callback.
 */
#include "View/Dialog/AnnouncementBoxes.h"

#include <cstdlib>

#include "View/Dialog/DialogNotices.h"
#include "View/Dialog/DialogPictures.h"
#include "View/Dialog/ExtMenuItemImage.h"
#include "View/Dialog/Tips.h"
#include "app/AudioHelper.h"
#include "app/SoundEffects.h"
#include "services/events/NotificationNames.h"
#include "services/host/BiTexts.h"
#include "services/host/HostBridge.h"
#include "services/texts/LangFactory.h"
#include "app/texts/SceneFileFactory.h"
#include "data/Config.h"
#include "data/GuanKa.h"
#include "data/Item.h"
#include "data/Theme.h"
#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "player/UserData.h"

namespace {
const eng::Color3B YELLOW(251, 244, 61);

// A label at a share (fx, fy) of its parent's size.
eng::LabelTTF* addPart(eng::Node* on, const std::string& text, float size, float fx, float fy,
                       const eng::Color3B& colour = YELLOW) {
    eng::LabelTTF* label = dialogLabel(text, size, colour);
    const eng::Size s = on->getContentSize();
    // The shares are taken from the parent's size at this moment, so its text must be set first:
    // 0.3 of a label 400 wide is 120. As a child, the part is hidden and scaled together with its
    // parent.
    label->setPosition(fx * s.width, fy * s.height);
    on->addChild(label);
    return label;
}

// The selected level, or the player's own when none is selected.
void selectLevelIfNone(int below) {
    // Text without a leading number reads as 0 and so counts as no selection. The replacement is
    // written to the shared Config, so code that runs later sees it too.
    if (std::atoi(Config::selectedGuankaId.c_str()) < below) Config::selectedGuankaId = UserData::sharedUserData()->getAtId();
}

void popIn(eng::Node* node) {
    node->stopAllActions();
    // Scaled to nothing before it is shown, so it does not flash at full size. The pop always ends
    // at scale 1; a part that needs another scale, like the prize picture at 0.5, has to be a
    // child of the popped node.
    node->setScale(0);
    node->setVisible(true);
    node->runAction(eng::ScaleTo::create(0.2f, 1.0f));
}
}  // namespace

// --- a hidden level found ---------------------------------------------------------------

FindHiddenMissionBox* FindHiddenMissionBox::create() {
    return eng::createChecked<FindHiddenMissionBox>();
}

FindHiddenMissionBox::FindHiddenMissionBox() {
    // No "false" when it closes: the dialog the map opens next takes over.
    postDialogNotice(NOTIFY_HIDE_MAP_BIG_MISSION, "true");
    // Paired with the unload in the destructor; initialize() plays the sound.
    AudioHelper::preloadEffect(SoundEffects::MAP_OPEN_HIDDEN_BOX);
}

FindHiddenMissionBox::~FindHiddenMissionBox() { AudioHelper::unloadEffect(SoundEffects::MAP_OPEN_HIDDEN_BOX); }

bool FindHiddenMissionBox::init() { return BaseModeDialog::initWithColor(eng::Color4B(0, 0, 0, 190)); }

// The figure is fixed text for display, and nothing here calculates with it. Another theme with a
// figure needs its own line.
std::string FindHiddenMissionBox::percentForTheme(const std::string& theme) {
    if (theme == "3") return "1.9%";
    if (theme == "7") return "0.8%";
    return "";
}

void FindHiddenMissionBox::initialize() {
    const float W = winSize.width;
    const float H = winSize.height;
    AudioHelper::playEffect(SoundEffects::MAP_OPEN_HIDDEN_BOX, false);
    selectLevelIfNone(100);
    GuanKa* level = GuanKa::getone(Config::selectedGuankaId);
    // An unknown level or theme is tolerated: the name and gift type fall back to empty text and
    // the box still opens.
    const std::string themeId = level ? level->theme : std::string();
    const Theme* theme = Theme::getone(themeId);
    giftType = level ? level->getMustGiftType() : std::string();
    percent = percentForTheme(themeId);

    // Adds a node hidden, with its step as the tag that show() looks for. Nodes go straight onto
    // the dialog because show() searches only its direct children and the menu's.
    auto place = [&](eng::Node* node, float x, float y, int step) {
        node->setPosition(x, y);
        node->setVisible(false);
        addChild(node, 2, step);
    };
    place(dialogPicture("sbResources/Common/title.png"), W / 2, H - 85, 1);
    place(dialogLabel(dialogText("FindHiddenMissionBox_TitleTTF"), 32), W / 2, H - 70, 1);

    eng::LabelTTF* found = dialogLabel(dialogText("FindHiddenMissionBox_InfoTTF1"), 30);
    addPart(found, theme ? LangFactory::sharedLangFactory()->words(theme->name) : std::string(), 30, 0.465f, 0.5f);
    addPart(found, dialogText("FindHiddenMissionBox_HiddenMission"), 30, 0.84f, 0.5f);
    place(found, W / 2, H - 180, 2);

    eng::LabelTTF* prize = dialogLabel(dialogText("FindHiddenMissionBox_InfoTTF2"), 30);
    addPart(prize, "100%", 30, 0.295f, 0.5f);
    eng::Sprite* prizePicture = dialogPicture("sbResources/ReceiveRewardsDialog/" + giftType + ".png");
    const eng::Size p = prize->getContentSize();
    prizePicture->setPosition(0.7f * p.width, 0.5f * p.height);
    prizePicture->setScale(0.5f);
    if (giftType == UserData::ATOM) prizePicture->setRotation(90);
    prize->addChild(prizePicture);
    place(prize, W / 2, H - 245, 2);

    eng::LabelTTF* few = dialogLabel(dialogText("FindHiddenMissionBox_InfoTTF3"), 26);
    addPart(few, percent, 22, 0.38f, 0.5f);
    place(few, W / 2, H / 2 - 70, 3);

    menu = eng::Menu::create();
    // With the menu at the origin, its buttons can be placed in the same coordinates as the rest
    // of the dialog.
    menu->setPosition(0, 0);
    goodButton = ExtMenuItemImage::create("sbResources/Common/orangeBtn.png", "sbResources/Common/orangeBtn.png",
                                          dialogText("Common_GoodBtn"), 30.0f, this,
                                          menu_selector(FindHiddenMissionBox::removeFromParentT), true);
    if (goodButton) {
        goodButton->setPosition(W / 2, H / 2 - 150);
        // Buttons carry step tags too: this one appears with the percentage line in step 3, the
        // tips button with the prize in step 2.
        goodButton->setTag(3);
        goodButton->setVisible(false);
        menu->addChild(goodButton);
    }
    if (ExtMenuItemImage* tips = ExtMenuItemImage::create("sbResources/Common/tipsBtn.png",
                                                          "sbResources/Common/tipsBtn_an.png", this,
                                                          menu_selector(FindHiddenMissionBox::tipsBtnOnClick), false)) {
        tips->setPosition(W / 2 + 330, H - 245);
        tips->setTag(2);
        tips->setVisible(false);
        menu->addChild(tips);
    }
    addChild(menu, 3);
    touchTarget = menu;

    SceneFileFactory* files = SceneFileFactory::sharedSceneFileFactory();
    if (eng::Node* left = files->createEffect("Scenebook/faxianguanka.sbi")) {
        left->setPositionX(0);
        addChild(left, 1);
    }
    if (eng::Node* right = files->createEffect("Scenebook/faxianguanka2.sbi")) {
        right->setPositionX(W);
        addChild(right, 1);
    }
    // The steps come at 0.5, 1.0 and 1.5 seconds, so the button that closes the box is the last
    // thing to appear.
    runAction(eng::Sequence::create(
        eng::DelayTime::create(0.5f), eng::CallFunc::create(this, callfunc_selector(FindHiddenMissionBox::showStep1)),
        eng::DelayTime::create(0.5f), eng::CallFunc::create(this, callfunc_selector(FindHiddenMissionBox::showStep2)),
        eng::DelayTime::create(0.5f), eng::CallFunc::create(this, callfunc_selector(FindHiddenMissionBox::showStep3)),
        nullptr));
}

void FindHiddenMissionBox::show(const std::string& tag) {
    const int step = std::atoi(tag.c_str());
    // Steps count from 1; text that gives no positive number is ignored.
    if (step <= 0) return;
    for (eng::Node* child : getChildren()) {
        if (child->getTag() == step) popIn(child);
    }
    if (!menu) return;
    // The buttons are children of the menu, so the loop above does not reach them. One that is
    // already visible is left alone, whereas a repeated step pops the dialog's own nodes again.
    for (eng::Node* child : menu->getChildren()) {
        auto* button = dynamic_cast<ExtMenuItemImage*>(child);
        if (button && button->getTag() == step && !button->isVisible()) button->setVisible(true, true);
    }
}

void FindHiddenMissionBox::tipsBtnOnClick(eng::Ref* sender) {
    Tips* tips = Tips::create();
    if (!tips) return;
    // An atom gift has its own explanation; all other gift types share the second text.
    const std::string key = giftType == UserData::ATOM ? "IntroduceBoxDialog_InfoTTF_0" : "IntroduceBoxDialog_InfoTTF_1";
    tips->initialize(dynamic_cast<eng::Node*>(sender), dialogText(key), Tips::LEFT_TOP, 220);
    addChild(tips, 10);
}

void FindHiddenMissionBox::removeFromParentT(eng::Ref* sender) {
    if (closed) return;
    closed = true;
    if (auto* button = dynamic_cast<eng::MenuItem*>(sender)) button->setEnabled(false);
    // Leaving the parent may release the last outside reference, so this one keeps the object
    // alive until the method returns.
    eng::RefPtr<FindHiddenMissionBox> keep(this);
    AudioHelper::stopAllEffects();
    // Ends the reveal sequence before the nodes it works on are removed.
    stopAllActions();
    removeAllChildren();
    // The menu's pointer is cleared because show() tests it before looking for buttons.
    menu = nullptr;
    goodButton = nullptr;
    removeFromParentAndCleanup(true);
    // The next dialog is asked for only after this one has left the screen: the ready panel when
    // the player has a life left, otherwise the one about lives.
    if (UserData::sharedUserData()->getAttrValue(UserData::LIFE) > 0) {
        postDialogNotice(NOTIFY_SHOW_READY_TO_FIND_PANEL_NORMAL, "false");
    } else {
        postDialogNotice(NOTIFY_SHOW_LIFEUPING_DIALOG, "false");
    }
}

// --- a new theme ---------------------------------------------------------------------------

NewThemeOpenBox* NewThemeOpenBox::create() {
    return eng::createChecked<NewThemeOpenBox>();
}

// The notice sent here is undone by the destructor, so the map's setting is restored however the
// box goes away.
NewThemeOpenBox::NewThemeOpenBox() { postDialogNotice(NOTIFY_HIDE_MAP_BIG_MISSION, "true"); }
NewThemeOpenBox::~NewThemeOpenBox() { postDialogNotice(NOTIFY_HIDE_MAP_BIG_MISSION, "false"); }

bool NewThemeOpenBox::init() { return BaseModeDialog::initWithColor(eng::Color4B(0, 0, 0, 190)); }

int NewThemeOpenBox::newItemCount(const std::string& theme) {
    // Theme "6" shows a fixed number, so changes to its items do not alter it; the other themes
    // are counted from the item table.
    if (theme == "6") return 28;
    return static_cast<int>(Item::get_Theme_Items(theme).size());
}

void NewThemeOpenBox::initialize(eng::Ref* target, eng::SEL_CallFunc selector) {
    const float W = winSize.width;
    const float H = winSize.height;
    AudioHelper::playEffect(SoundEffects::MAP_OPEN_THEME_BOX, false);
    callbackTarget = target;
    callbackSelector = selector;
    selectLevelIfNone(100);
    GuanKa* selected = GuanKa::getone(Config::selectedGuankaId);
    // The announced theme is that of the level after the selected one, not of the selected level
    // itself. If either level is not found, themeId stays empty and the fountain below is left
    // out.
    GuanKa* next = selected ? GuanKa::getone(selected->nextid) : nullptr;
    themeId = next ? next->theme : std::string();
    const Theme* theme = Theme::getone(themeId);
    itemCount = newItemCount(themeId);

    // No step tag is needed here, because showUI() reveals whatever direct child is still hidden.
    auto place = [&](eng::Node* node, float x, float y) {
        node->setPosition(x, y);
        node->setVisible(false);
        addChild(node, 2);
    };
    place(dialogPicture("sbResources/Common/title.png"), W / 2, 0.83f * H);
    place(dialogLabel(dialogText("NewThemeOpenBox_TitleTTF"), 32), W / 2, 0.8542f * H);
    eng::LabelTTF* arrived = dialogLabel(dialogText("NewThemeOpenBox_InfoTTF1"), 26);
    addPart(arrived, theme ? LangFactory::sharedLangFactory()->words(theme->name) : std::string(), 26, 0.3f, 0.5f);
    addPart(arrived, std::to_string(itemCount), 38, 0.7f, 0.6f);
    place(arrived, W / 2, 0.6875f * H);
    eng::LabelTTF* harder = dialogLabel(dialogText("NewThemeOpenBox_InfoTTF2"), 24);
    addPart(harder, (theme ? theme->reduce_number : std::string()) + "%", 24, 0.23f, 0.5f);
    place(harder, W / 2, 0.6042f * H);

    menu = eng::Menu::create();
    // The menu itself stands at the button's place, so the button sits at its origin.
    menu->setPosition(W / 2, 0.45f * H);
    goButton = ExtMenuItemImage::create("sbResources/Common/orangeBtn.png", "sbResources/Common/orangeBtn.png",
                                        dialogText("Common_jcBtn"), 32.0f, this,
                                        menu_selector(NewThemeOpenBox::removeFromParentT), true);
    if (goButton) {
        goButton->setPosition(0, 0);
        // Only the button is hidden, not the menu. showUI() therefore passes over both, and the
        // button waits for showButton().
        goButton->setVisible(false);
        menu->addChild(goButton);
    }
    addChild(menu, 3);
    touchTarget = menu;

    SceneFileFactory* files = SceneFileFactory::sharedSceneFileFactory();
    if (eng::Node* card = files->createEffect("Scenebook/mapEffects/newTheme/scratchCard.sbi")) addChild(card, 1);
    if (!themeId.empty()) {
        if (eng::Node* fountain = files->createEffect("Scenebook/mapEffects/newTheme/DDTpenhua" + themeId + ".sbi")) {
            // Created only to be measured: the fountain starts at the left edge of a top picture
            // centred on the screen. A picture of 800 on a screen of 640 gives 320 - 400 = -80.
            eng::Sprite* top = dialogPicture("FindCore/topBackGround.png");
            fountain->setPositionX(W / 2 - top->getContentSize().width / 2);
            addChild(fountain, 1);
        }
    }
    // The texts appear after 2 seconds and the button at 2.75, so the opening effects have the
    // screen to themselves first.
    runAction(eng::Sequence::create(eng::DelayTime::create(2.0f),
                                    eng::CallFunc::create(this, callfunc_selector(NewThemeOpenBox::showUI)),
                                    eng::DelayTime::create(0.75f),
                                    eng::CallFunc::create(this, callfunc_selector(NewThemeOpenBox::showButton)), nullptr));
}

void NewThemeOpenBox::showUI() {
    for (eng::Node* child : getChildren()) {
        if (!child->isVisible()) popIn(child);
    }
}

void NewThemeOpenBox::showButton() { popInHiddenButtons(menu); }

void NewThemeOpenBox::removeFromParentT(eng::Ref* sender) {
    if (closed) return;
    closed = true;
    if (auto* button = dynamic_cast<eng::MenuItem*>(sender)) button->setEnabled(false);
    eng::RefPtr<NewThemeOpenBox> keep(this);
    // This looks at the player's own level, not the selected one, and reports only while that
    // level is in theme "1".
    GuanKa* current = GuanKa::getone(UserData::sharedUserData()->getAtId());
    if (current && current->theme == "1") sendBiData(BiTexts::doShuang());
    stopAllActions();
    removeAllChildren();
    menu = nullptr;
    goButton = nullptr;
    removeFromParentAndCleanup(true);
    // Called while keep still holds the box, so the destructor's "false" notice goes out after the
    // callback has run.
    if (callbackTarget && callbackSelector) (callbackTarget->*callbackSelector)();
}
