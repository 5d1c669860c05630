/*
 * Builds the panel shown after a lost round and runs the ways out of it. After create, setLevel
 * may name the level, and initialize then fills one root node that carries both the panel and the
 * girl, so that they slide together. The entrance is handed two callbacks, one to bring up the
 * buttons and one to add the girl and break the heart. A press locks both buttons, sends the girl
 * off and starts one of the shrink methods, whose last step goes on to the map, a new round or the
 * lives dialog.
 */
#include "View/Dialog/FaultEvaluationDialog.h"

#include "View/Navigation.h"
#include "View/Dialog/DialogPictures.h"
#include "View/Dialog/ExtMenuItemImage.h"
#include "View/Dialog/ResultDialogParts.h"
#include "app/AudioHelper.h"
#include "services/host/BiTexts.h"
#include "services/host/HostBridge.h"
#include "services/texts/LangFactory.h"
#include "app/texts/SceneFileFactory.h"
#include "data/Config.h"
#include "data/GuanKa.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "player/UserData.h"
#include "app/SoundEffects.h"

int FaultEvaluationDialog::num = 0;

namespace {

constexpr int LOSE_MUSIC = 4;
const std::string FOLDER = "sbResources/faultEvaluationDialog/";
const eng::Color3B DARK_TEXT(51, 51, 51);

}  // namespace

FaultEvaluationDialog* FaultEvaluationDialog::create() {
    return eng::createChecked<FaultEvaluationDialog>();
}

// Both sounds are requested here, before initialize plays them. The effect is unloaded again in
// the destructor.
FaultEvaluationDialog::FaultEvaluationDialog() {
    AudioHelper::preloadBgMusic(LOSE_MUSIC);
    AudioHelper::preloadEffect(SoundEffects::DIALOG_OPEN);
}

FaultEvaluationDialog::~FaultEvaluationDialog() {
    AudioHelper::unloadEffect(SoundEffects::DIALOG_OPEN);
    // The sheets are dropped whichever girl was picked, so a dialog that never showed one of them
    // still asks for its removal.
    auto& frames = eng::SpriteFrameCache::getInstance();
    for (const char* sheet : {"sbResources/SisterCry/jiejieku.plist", "sbResources/SisterSad/jiejielei.plist",
                              "sbResources/taoxinposui/taoxinposui.plist"}) {
        frames.removeSpriteFramesFromFile(sheet);
    }
}

// Keeps the order of faultGirls, so an index into this list matches the one playerOneGirl uses.
std::vector<std::string> FaultEvaluationDialog::getGirlVector() {
    std::vector<std::string> names;
    for (const auto& girl : ResultDialogParts::faultGirls()) names.push_back(girl.name);
    return names;
}

// Call this before initialize, which already reports the failed level. Only the pointer is kept,
// so the level must outlive its last use here, in removeFromParentT2.
void FaultEvaluationDialog::setLevel(GuanKa* level_) { level = level_; }

// Can still be null when no level was set and the lookup finds none, which is why callers test the
// result.
GuanKa* FaultEvaluationDialog::currentLevel() const {
    return level ? level : GuanKa::getone(Config::selectedGuankaId);
}

void FaultEvaluationDialog::initialize(const std::vector<std::string>& texts, const std::vector<bool>& failed) {
    dialogSize = eng::Director::getInstance()->getWinSize();
    const float W = dialogSize.width;
    const float H = dialogSize.height;
    if (GuanKa* failedLevel = currentLevel()) {
        sendBiData(BiTexts::shibaiZongcishu(failedLevel->id, failedLevel->indexNumber));
    }
    AudioHelper::playBgMusic(LOSE_MUSIC, true);

    // The root starts one window height up while the panel sits at the window centre inside it.
    // With H = 480 the panel centre starts at 240 + 480 = 720 and comes to rest at 240 when the
    // root reaches 0.
    rootNode = eng::Node::create();
    rootNode->setAnchorPoint(eng::Vec2(0, 0));
    rootNode->setPosition(0, H);
    addChild(rootNode, 1);
    bgSprite = dialogPicture(FOLDER + "bg.png");
    bgSprite->setPosition(W / 2, H / 2);
    const eng::Size bg = bgSprite->getContentSize();

    // The life of this failure has already been taken.
    const std::string lives = std::to_string(UserData::sharedUserData()->getAttrValue(UserData::LIFE));
    eng::LabelTTF* livesLine = dialogLabel(
        LangFactory::sharedLangFactory()->createTest("FaultEvaluationDialog_RemainLifeTTF", "#num#", lives), 20,
        DARK_TEXT);
    livesLine->setPosition(0.77f * bg.width, 0.55f * bg.height);
    bgSprite->addChild(livesLine);

    // Anchored at its bottom middle and tagged, because playerOneGirl later removes it by that tag
    // and puts the breaking effect at the same point.
    eng::Sprite* heart = dialogPicture(FOLDER + "taoXin.png");
    heart->setAnchorPoint(eng::Vec2(0.5f, 0));
    heart->setPosition(bg.width / 2, 0.575f * bg.height);
    bgSprite->addChild(heart, 1, HEART_TAG);

    eng::LabelTTF* title = dialogLabel(dialogText("FaultEvaluationDialog_Title"), 32, DARK_TEXT);
    title->setPosition(bg.width / 2, 0.94f * bg.height);
    bgSprite->addChild(title);

    menu = eng::Menu::create();
    menu->setPosition(0, 0);
    againButton = ExtMenuItemImage::create("sbResources/Common/purpleBtn.png", "sbResources/Common/purpleBtn.png",
                                           dialogText("Common_AgainBtn"), 30.0f, this,
                                           menu_selector(FaultEvaluationDialog::againBtnOnClick), true);
    // A button that could not be created is left out, so the click handlers test both pointers
    // before using them.
    if (againButton) {
        againButton->setPosition(bg.width / 2, 0.1227f * bg.height);
        // Hidden at once, without the shrink-out; showMenuChaildDisplay brings it up later.
        againButton->setVisible(false);
        menu->addChild(againButton);
    }
    closeButton = ExtMenuItemImage::create("sbResources/Common/closeBtn.png", "sbResources/Common/closeBtn.png", this,
                                           menu_selector(FaultEvaluationDialog::closeBtnOnClick), true);
    if (closeButton) {
        closeButton->setPosition(bg.width, 0.945f * bg.height);
        closeButton->setVisible(false);
        menu->addChild(closeButton);
    }
    bgSprite->addChild(menu, 2);
    touchTarget = menu;

    rowIcons.clear();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        eng::Sprite* field = dialogPicture(FOLDER + "textField.png");
        // Rows run downwards in steps of 48: the first at 0.467 of the panel height, the second 48
        // below it, the third 96 below.
        field->setPosition(bg.width / 2, 0.467f * bg.height - 48.0f * static_cast<float>(i));
        const eng::Size f = field->getContentSize();
        // A condition without an entry in failed counts as met. With three texts and failed =
        // {true}, row 0 gets fault.png and rows 1 and 2 get right.png.
        const bool wasFailed = i < failed.size() && failed[i];
        // The path is stored before the picture is made from it, so getRowIcons reports exactly
        // what each row shows.
        rowIcons.push_back(FOLDER + (wasFailed ? "fault.png" : "right.png"));
        eng::Sprite* icon = dialogPicture(rowIcons.back());
        icon->setPosition(f.width - 25, icon->getContentSize().height / 2 + 4);
        field->addChild(icon);
        // Dark like the rest of the panel: the fields are light.
        eng::LabelTTF* text = dialogLabel(texts[i], 22, DARK_TEXT);
        text->setAnchorPoint(eng::Vec2(0, 0.5f));
        text->setPosition(10, f.height / 2);
        field->addChild(text);
        bgSprite->addChild(field);
    }

    rootNode->addChild(bgSprite, 0, PANEL_TAG);
    AudioHelper::playEffect(SoundEffects::DIALOG_OPEN, false);
    // Started last, because the callbacks use the menu, the panel and the root node, which must
    // all be in place by then.
    rootNode->runAction(dialogEntrance(eng::Vec2(0, 60), eng::Vec2(0, 0), this,
                                       callfunc_selector(FaultEvaluationDialog::showMenuChaildDisplay),
                                       callfunc_selector(FaultEvaluationDialog::playerOneGirl)));
}

// Sends the counts of the round for the failed level; without a level nothing is sent.
void FaultEvaluationDialog::setBiData(const std::vector<int>& counts) {
    if (GuanKa* failedLevel = currentLevel()) {
        sendBiData(ResultDialogParts::missionResultText(*failedLevel, counts, 0, 0));
    }
}

void FaultEvaluationDialog::showMenuChaildDisplay() { popInHiddenButtons(menu); }

void FaultEvaluationDialog::playerOneGirl() {
    const auto& girls = ResultDialogParts::faultGirls();
    // The remainder keeps a large num inside the list: with four girls, num = 5 picks index 1. The
    // list must not be empty, since its size is the divisor.
    const auto& girl = girls[static_cast<std::size_t>(num) % girls.size()];
    // Remembered for walkOffThen, which runs much later and has only the node, not the girl's
    // entry.
    girlExitsRight = girl.exitsRight;
    eng::Node* node = SceneFileFactory::sharedSceneFileFactory()->createEffect(ResultDialogParts::girlFile(girl.name));
    node->setPosition(ResultDialogParts::girlX(), 0);
    rootNode->addChild(node, 1, ResultDialogParts::GIRL_TAG);

    const eng::Size bg = bgSprite->getContentSize();
    // Heart and breaking effect share one spot, so the whole heart goes before the broken one is
    // added.
    bgSprite->removeChildByTag(HEART_TAG, true);
    eng::Node* breaking = SceneFileFactory::sharedSceneFileFactory()->createEffect("Scenebook/taoxinposui.sbi");
    breaking->setPosition(bg.width / 2, 0.575f * bg.height);
    bgSprite->addChild(breaking, 1);
}

// Runs next once the girl has gone, or at once when there is no girl. The selector must belong to
// this class, as it is called on this object.
void FaultEvaluationDialog::walkOffThen(eng::SEL_CallFunc next) {
    eng::Node* girl = rootNode->getChildByTag(ResultDialogParts::GIRL_TAG);
    if (!girl) {
        // Pressed during the entrance: it stops, and no girl ever comes.
        rootNode->stopAllActions();
        (this->*next)();
        return;
    }
    // She was added at order 1, in front of the panel at order 0; -1 puts her behind it while she
    // leaves.
    girl->setZOrder(-1);
    // Ends whatever she is still doing, so that no older action competes with the move.
    girl->stopAllActions();
    girl->runAction(eng::Sequence::create(
        eng::MoveTo::create(0.2f, eng::Vec2(girlExitsRight ? 200.0f : -200.0f, girl->getPositionY())),
        eng::CallFunc::create(this, next), nullptr));
}

// Both buttons are locked first, so a second press during the walk-off cannot start another exit.
// The first-time flag is applied here only, not on close.
void FaultEvaluationDialog::againBtnOnClick(eng::Ref*) {
    if (againButton) againButton->setEnabled(false);
    if (closeButton) closeButton->setEnabled(false);
    AudioHelper::stopBgMusic(false);
    if (GuanKa* failedLevel = currentLevel()) ResultDialogParts::applyFirstTimeFlag(failedLevel->id, false);
    walkOffThen(callfunc_selector(FaultEvaluationDialog::shrinkBG2));
}

// Same lock and walk-off as Again, but it leads to shrinkBG, which also fades the shade and ends
// at the map.
void FaultEvaluationDialog::closeBtnOnClick(eng::Ref*) {
    if (againButton) againButton->setEnabled(false);
    if (closeButton) closeButton->setEnabled(false);
    AudioHelper::stopBgMusic(false);
    walkOffThen(callfunc_selector(FaultEvaluationDialog::shrinkBG));
}

// Lifts the root in two moves, with no dip first. With H = 480 the offset goes to about 230 and
// then 528, which takes the panel centre from 240 to 768.
void FaultEvaluationDialog::shrinkBG() {
    fadeOutShade();
    const float H = dialogSize.height;
    rootNode->runAction(eng::Sequence::create(
        eng::MoveTo::create(0.1f, eng::Vec2(0, 0.48f * H)), eng::MoveTo::create(0.2f, eng::Vec2(0, 1.1f * H)),
        eng::CallFunc::create(this, callfunc_selector(FaultEvaluationDialog::removeFromParentT)), nullptr));
}

// Again: the shade stays while the panel leaves.
void FaultEvaluationDialog::shrinkBG2() {
    // Dips 50 below the resting place before rising. With H = 480 the panel centre goes from 240
    // to 190 and then to 768.
    const float H = dialogSize.height;
    rootNode->runAction(eng::Sequence::create(
        eng::MoveTo::create(0.1f, eng::Vec2(0, -50)), eng::MoveTo::create(0.2f, eng::Vec2(0, 1.1f * H)),
        eng::CallFunc::create(this, callfunc_selector(FaultEvaluationDialog::removeFromParentT2)), nullptr));
}

// Does not remove the dialog itself; it only asks Navigation for the map.
void FaultEvaluationDialog::removeFromParentT() {
    AudioHelper::stopBgMusic(false);
    Navigation::toMap(false, false);
}

void FaultEvaluationDialog::removeFromParentT2() {
    AudioHelper::stopBgMusic(false);
    if (UserData::sharedUserData()->getAttrValue(UserData::LIFE) < 1) {
        // The lives dialog keeps this one alive as its call-back target, so
        // closing it leads to the map after this dialog has left the screen.
        Navigation::openLivesDialog(getParent(), this, callfunc_selector(FaultEvaluationDialog::LifeUpingDialogCallBack));
    } else {
        // The level given by setLevel wins; the selected id is used directly only if no level
        // object can be found.
        GuanKa* failedLevel = currentLevel();
        Navigation::playAgain(failedLevel ? failedLevel->id : Config::selectedGuankaId);
    }
    // Must stay last: the branch above still needs getParent(), and removal can release this
    // object.
    removeFromParentAndCleanup(true);
}

// Runs after this dialog has left its parent, so it uses only a static call and none of the nodes.
void FaultEvaluationDialog::LifeUpingDialogCallBack() { Navigation::toMapDirectly(); }
