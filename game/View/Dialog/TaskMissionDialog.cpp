/*
 * Shows a level's title and pass conditions on a panel and turns the player's choice into a
 * started round, a rules box or a closed dialog. The dialog creates the panel, hands it the level
 * and itself, and slides it in. The panel's button callbacks go back to the dialog, which does the
 * actual work. The buttons are built hidden and wait for the entrance to call menuShow. initialize
 * has to follow create, since without it there is neither a panel nor a level to play.
 */
#include "View/Dialog/TaskMissionDialog.h"

#include "View/Navigation.h"
#include "View/Dialog/DialogNotices.h"
#include "View/Dialog/DialogPictures.h"
#include "View/Dialog/ExtMenuItemImage.h"
#include "View/Dialog/IntroduceBoxDialog.h"
#include "app/AudioHelper.h"
#include "app/SoundEffects.h"
#include "services/events/NotificationNames.h"
#include "services/host/BiTexts.h"
#include "services/host/HostBridge.h"
#include "data/Config.h"
#include "data/GuanKa.h"
#include "data/Item.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "round/NormalFind.h"

namespace {
const std::string FOLDER = "sbResources/TaskMissionComponent/";
// The panel's design height: every place on it is a share of it.
constexpr float DESIGN_H = 546.0f;

// A null sender, or one that is no menu item, is passed over, so the handlers can also be called
// without a button.
void disable(eng::Ref* sender) {
    if (auto* button = dynamic_cast<eng::MenuItem*>(sender)) button->setEnabled(false);
}
}  // namespace

// --- the panel -----------------------------------------------------------------

TaskMissionComponent* TaskMissionComponent::create() {
    return eng::createChecked<TaskMissionComponent>();
}

// The tests run in order and the first match wins: a level that answered yes to both the number
// and the line test would get the number rules.
int TaskMissionComponent::introKindFor(const GuanKa& level) {
    if (level.is_numbermode()) return INTRO_NUMBER;
    if (level.is_Line()) return INTRO_LINE;
    if (level.is_anjianmode()) return INTRO_SECURITY;
    return INTRO_ORDINARY;
}

// A kind without a case of its own gets the ordinary picture, so the result is a full path for
// whatever number comes in.
std::string TaskMissionComponent::infoPictureFor(int kind) {
    switch (kind) {
        case INTRO_NUMBER: return FOLDER + "shuZi.png";
        case INTRO_LINE: return FOLDER + "lunKuo.png";
        case INTRO_SECURITY: return FOLDER + "anJian.png";
        default: return FOLDER + "tongGuan.png";
    }
}

// Call it once on a fresh component, since each call adds another background. The level is read
// here but not kept. With a null level the panel has no title or condition rows, and introKind
// stays at the ordinary rules.
void TaskMissionComponent::initialize(GuanKa* level, TaskMissionDialog* dialog) {
    owner = dialog;
    background = dialogPicture(FOLDER + "bg.png");
    background->setPosition(0, 0);
    addChild(background);
    const eng::Size bg = background->getContentSize();
    const float w = bg.width;
    const float h = bg.height;

    if (level) {
        introKind = introKindFor(*level);
        eng::LabelTTF* title = dialogLabel(level->get_Ret_Title(), 34);
        // Heights scale with the picture: on a panel 546 high the title sits at 514, on one 273
        // high at 257.
        title->setPosition(w / 2, h * 514 / DESIGN_H);
        background->addChild(title);
    }
    eng::LabelTTF* heading = dialogLabel(dialogText("GamePausedDialog_PassCondition"), 30, eng::Color3B(103, 2, 2));
    heading->setPosition(w / 2, h * 420 / DESIGN_H);
    background->addChild(heading);

    const std::vector<std::string> lines = level ? level->getContionDesc() : std::vector<std::string>();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        eng::Sprite* frame = dialogPicture(FOLDER + "textField.png");
        // Rows run downwards in steps of 70 design units: on a panel 546 high the first three lie
        // at 350, 280 and 210.
        frame->setPosition(w / 2, h * 350 / DESIGN_H - static_cast<float>(i) * h * 70 / DESIGN_H);
        // Dark on the light row frame.
        eng::LabelTTF* line = dialogLabel(lines[i], 22, eng::Color3B(80, 40, 20));
        // Anchored at the middle of its left edge, so each line starts 10 points inside its frame
        // however long the text is.
        line->setAnchorPoint(eng::Vec2(0, 0.5f));
        line->setHorizontalAlignment(eng::TextAlignment::Left);
        line->setPosition(10, frame->getContentSize().height / 2);
        frame->addChild(line);
        background->addChild(frame);
        conditionRows.push_back(frame);
    }

    menu = eng::Menu::create();
    menu->setPosition(0, 0);
    const std::string green = "sbResources/Common/greenBtn.png";
    okButton = ExtMenuItemImage::create(green, green, dialogText("Common_OkBtn"), 32.0f, this,
                                        menu_selector(TaskMissionComponent::okBtnOnClick), true);
    const std::string close = "sbResources/Common/closeBtn.png";
    closeButton = ExtMenuItemImage::create(close, close, this, menu_selector(TaskMissionComponent::closeBtnOnClick), true);
    // introKind must be settled from the level before this point, because it picks the picture of
    // the info button.
    const std::string info = infoPictureFor(introKind);
    infoButton = ExtMenuItemImage::create(info, info, this, menu_selector(TaskMissionComponent::infoBtnOnClick), true);
    if (okButton) okButton->setPosition(w / 2, h * 85 / DESIGN_H);
    if (closeButton) closeButton->setPosition(w, h - closeButton->getContentSize().height / 2);
    if (infoButton) infoButton->setPosition(0.2f * w, h * 80 / DESIGN_H);
    for (ExtMenuItemImage* button : {okButton, closeButton, infoButton}) {
        if (!button) continue;
        // Hidden for now, so that setMenuChaildDisplay(true) finds the buttons to pop in once the
        // panel has arrived. A button that could not be made is skipped above.
        button->setVisible(false);
        menu->addChild(button);
    }
    background->addChild(menu);
    touchTarget = menu;
    setContentSize(bg);
}

void TaskMissionComponent::setMenuChaildDisplay(bool visible) {
    if (visible) {
        popInHiddenButtons(menu);
        return;
    }
    for (eng::Node* child : menu->getChildren()) child->setVisible(false);
}

void TaskMissionComponent::okBtnOnClick(eng::Ref* sender) {
    // Switched off before the dialog is told, so a second tap on the same button cannot start the
    // round twice.
    disable(sender);
    if (owner) owner->okBtnOnClick();
}

void TaskMissionComponent::closeBtnOnClick(eng::Ref* sender) {
    disable(sender);
    if (owner) owner->closeBtnOnClick();
}

// This button stays enabled: the dialog remains under the rules box, and the player may want to
// open the box again.
void TaskMissionComponent::infoBtnOnClick(eng::Ref*) {
    if (owner) owner->popIntroduceBoxDialog(this, introKind);
}

// --- the dialog ------------------------------------------------------------------

TaskMissionDialog* TaskMissionDialog::create() {
    return eng::createChecked<TaskMissionDialog>();
}

TaskMissionDialog::TaskMissionDialog() { postDialogNotice(NOTIFY_HIDE_MAP_BIG_MISSION, "true"); }

// Posting from the destructor pairs the notice with the constructor's, whichever way the dialog
// ends: by its close button or by being dropped with its parent.
TaskMissionDialog::~TaskMissionDialog() { postDialogNotice(NOTIFY_HIDE_MAP_BIG_MISSION, "false"); }

// The panel is centred inside touchContainer, and the container does the moving. In a window 480
// high the panel has y 240 in the container, which starts at 480, so it begins at 720, above the
// window. With the container at (0, 0) the panel is in the centre.
void TaskMissionDialog::initialize(GuanKa* guanka) {
    level = guanka;
    const float W = winSize.width;
    const float H = winSize.height;
    component = TaskMissionComponent::create();
    component->setTag(LAYER_TYPE_TAG);
    component->setPosition(W / 2, H / 2);
    component->initialize(level, this);
    touchContainer->addChild(component);
    touchContainer->setPosition(0, H);
    addChild(touchContainer.get(), 1);

    AudioHelper::playEffect(SoundEffects::DIALOG_OPEN, false);
    touchContainer->runAction(dialogEntrance(eng::Vec2(0, 60), eng::Vec2(0, 0), this,
                                             callfunc_selector(TaskMissionDialog::menuShow)));
}

// Called back by the entrance action set up in initialize.
void TaskMissionDialog::menuShow() {
    if (component) component->setMenuChaildDisplay(true);
}

// Without a level nothing happens. Otherwise the tap is reported first, then the selected ids are
// stored, and only then is the round built, so the selection is already in place when its
// constructor runs.
void TaskMissionDialog::okBtnOnClick() {
    if (!level) return;
    toBi();
    Config::selectedGuankaId = level->id;
    Config::selectedThemeId = level->theme;
    // The round draws from the theme's pictures.
    Item::merge_Item(level->theme);
    auto* round = new NormalFind(level, winSize.width);
    Navigation::startRound(level->id, round);
}

void TaskMissionDialog::closeBtnOnClick() {
    if (eng::Node* shade = getChildByTag(BaseModeDialog::SHADE_TAG)) shade->runAction(eng::FadeTo::create(0.5f, 0));
    // Ends an entrance that is still running; otherwise it would move the container at the same
    // time as the way out. The panel dips to -50, rises to 480, and the dialog removes itself
    // after these 0.3 seconds.
    touchContainer->stopAllActions();
    touchContainer->runAction(eng::Sequence::create(eng::MoveTo::create(0.1f, eng::Vec2(0, -50)),
                                                    eng::MoveTo::create(0.2f, eng::Vec2(0, 480)),
                                                    eng::CallFunc::create(this, callfunc_selector(TaskMissionDialog::removeFromParentT)),
                                                    nullptr));
}

void TaskMissionDialog::toBi() {
    if (level) sendBiData(BiTexts::startQuedingGuanka(level->id, level->indexNumber));
}

// The box becomes a child of the dialog, at order 10 against the container's 1, so it lies above
// the panel and goes when the dialog goes.
void TaskMissionDialog::popIntroduceBoxDialog(eng::Node*, int kind) {
    IntroduceBoxDialog* box = IntroduceBoxDialog::create();
    if (!box) return;
    box->initialize(kind);
    addChild(box, 10);
}

void TaskMissionDialog::removeFromParentT() { removeFromParentAndCleanup(true); }
