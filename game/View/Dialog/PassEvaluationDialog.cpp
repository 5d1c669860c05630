/*
 * Plays the win screen as a chain of timed callbacks. initialize grants the win, builds the panel
 * with its numbers at 0 and its buttons hidden, and slides it in; bgSpriteMovedCallBack then
 * counts the seconds and starts the stars, playerGoldAction counts the gold, and showBtnAction
 * brings the buttons and the girl. These steps read result, leftSeconds and goldWon, so initialize
 * must come first, and only once, because it pays the reward. Next leaves at once, while close
 * slides the girl and the panel away first.
 */
#include "View/Dialog/PassEvaluationDialog.h"

#include "View/Navigation.h"
#include "View/Dialog/DialogPictures.h"
#include "View/Dialog/ExtMenuItemImage.h"
#include "View/Dialog/GameOverDialog.h"
#include "View/Dialog/ResultDialogParts.h"
#include "View/Common/ExtMoveTo.h"
#include "app/AudioHelper.h"
#include "services/host/BiTexts.h"
#include "services/host/HostBridge.h"
#include "app/texts/SceneFileFactory.h"
#include "data/GuanKa.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "player/UserData.h"
#include "app/SoundEffects.h"

int PassEvaluationDialog::num = 0;

namespace {

constexpr int STAR_SOUNDS[3] = {SoundEffects::GET_STAR_1, SoundEffects::GET_STAR_2, SoundEffects::GET_STAR_3};
constexpr int WIN_MUSIC = 5;
const char* const FOLDER = "sbResources/passEvaluationDialog/";

eng::FiniteTimeAction* bounceIn() {
    return eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.15f), eng::ScaleTo::create(0.1f, 0.9f),
                                 eng::ScaleTo::create(0.1f, 1.07f), eng::ScaleTo::create(0.1f, 0.99f),
                                 eng::ScaleTo::create(0.1f, 1.02f), eng::ScaleTo::create(0.1f, 1.0f), nullptr);
}

}  // namespace

PassEvaluationDialog* PassEvaluationDialog::create() {
    return eng::createChecked<PassEvaluationDialog>();
}

PassEvaluationDialog::PassEvaluationDialog() {
    // Loaded ahead so that the sounds start in step with the animations; the destructor unloads
    // these effects again.
    for (int sound : STAR_SOUNDS) AudioHelper::preloadEffect(sound);
    AudioHelper::preloadEffect(SoundEffects::GET_COIN);
    AudioHelper::preloadEffect(SoundEffects::DIALOG_OPEN);
    AudioHelper::preloadBgMusic(WIN_MUSIC);
}

PassEvaluationDialog::~PassEvaluationDialog() {
    for (int sound : STAR_SOUNDS) AudioHelper::unloadEffect(sound);
    AudioHelper::unloadEffect(SoundEffects::GET_COIN);
    AudioHelper::unloadEffect(SoundEffects::DIALOG_OPEN);
    auto& frames = eng::SpriteFrameCache::getInstance();
    // The effects' picture sheets would otherwise stay in the shared cache after the dialog is
    // gone.
    for (const char* sheet : {"sbResources/tgpj/tgpjlz.plist", "sbResources/tgpj/jinbixuanzhuan.plist",
                              "sbResources/sisterScissorhands/sisterScissorhands.plist",
                              "sbResources/sisterSmile/jiejiedese.plist", "sbResources/sisterVictort/sisterVictory.plist"}) {
        frames.removeSpriteFramesFromFile(sheet);
    }
}

std::vector<std::string> PassEvaluationDialog::getGirlVector() {
    std::vector<std::string> names;
    for (const auto& girl : ResultDialogParts::passGirls()) names.push_back(girl.name);
    return names;
}

// A result without a star entry counts as 0 stars, so this may be called before initialize.
int PassEvaluationDialog::getStars() const {
    const auto it = result.find("star");
    return it == result.end() ? 0 : it->second;
}

void PassEvaluationDialog::initialize(GuanKa* level_, int leftSeconds_) {
    level = level_;
    // Without a level nothing is built or granted, and rootNode, bgSprite and the labels stay
    // null.
    if (!level) return;
    dialogSize = eng::Director::getInstance()->getWinSize();
    const float W = dialogSize.width;
    const float H = dialogSize.height;
    sendBiData(BiTexts::tongguanRenshu(level->id, level->indexNumber));
    AudioHelper::playBgMusic(WIN_MUSIC, true);

    rootNode = eng::Node::create();
    rootNode->setAnchorPoint(eng::Vec2(0, 0));
    rootNode->setPosition(0, H);
    addChild(rootNode, 1);

    leftSeconds = leftSeconds_;
    // This grants the win: the stars are recorded and their gold paid.
    result = level->getStar_And_Gold_N_onWin(leftSeconds);
    // A hidden level has no successor to offer: its button reads OK, and the map is told not to go
    // on to a next level.
    showNextLevel = !level->is_hidden();

    bgSprite = dialogPicture(std::string(FOLDER) + "bg.png");
    bgSprite->setPosition(W / 2, H / 2);
    const eng::Size bg = bgSprite->getContentSize();

    eng::LabelTTF* title = dialogLabel(level->get_Ret_Title(), 32);
    // Heights inside the panel are fractions of a picture 546 high, so they follow the picture's
    // real size.
    title->setPosition(bg.width / 2, bg.height * 512 / 546);
    bgSprite->addChild(title);

    eng::LabelTTF* caption = dialogLabel(dialogText("PassEvaluationDialog_Time"), 30, eng::Color3B(41, 161, 255));
    caption->setPosition(bg.width / 2, bg.height / 2);
    bgSprite->addChild(caption);
    timeLabel = eng::LabelTTF::create("0", "fonts/kivu_number.ttf", 20);
    // If the number font can't be loaded, a plain label takes its place, because the lines below
    // use timeLabel without a check.
    if (!timeLabel) timeLabel = eng::LabelTTF::create();
    timeLabel->setColor(eng::Color3B(255, 105, 0));
    const eng::Size c = caption->getContentSize();
    timeLabel->setPosition(0.73f * c.width, 0.4f * c.height);
    caption->addChild(timeLabel);

    eng::Sprite* goldBox = dialogPicture(std::string(FOLDER) + "goldBg.png");
    goldBox->setPosition(bg.width / 2, bg.height * 195 / 546);
    bgSprite->addChild(goldBox);
    const eng::Size g = goldBox->getContentSize();
    eng::LabelTTF* plus = dialogLabel("+ ", 42, eng::Color3B(255, 190, 0));
    plus->setPosition(0.45f * g.width, 0.55f * g.height);
    goldBox->addChild(plus);
    goldLabel = dialogLabel("0", 40, eng::Color3B(255, 190, 0));
    // Anchored at its left edge, the number grows to the right and never runs into the plus sign
    // as digits are added.
    goldLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
    goldLabel->setPosition(g.width / 2, H * 28 / 480);
    goldBox->addChild(goldLabel);

    menu = eng::Menu::create();
    menu->setPosition(0, 0);
    nextButton = ExtMenuItemImage::create("sbResources/Common/greenBtn.png", "sbResources/Common/greenBtn.png",
                                          dialogText(showNextLevel ? "Common_NextLevelBtn" : "Common_OkBtn"), 32.0f,
                                          this, menu_selector(PassEvaluationDialog::nextBtnOnClick), true);
    if (nextButton) {
        nextButton->setPosition(bg.width / 2, bg.height * 80 / 546);
        // Both buttons stay hidden until the gold has been counted, when showBtnAction reveals
        // them.
        nextButton->setVisible(false);
        menu->addChild(nextButton);
    }
    closeButton = ExtMenuItemImage::create("sbResources/Common/closeBtn.png", "sbResources/Common/closeBtn.png", this,
                                           menu_selector(PassEvaluationDialog::closeBtnOnClick), true);
    if (closeButton) {
        closeButton->setPosition(bg.width, bg.height - bg.height * 30 / 546);
        closeButton->setVisible(false);
        menu->addChild(closeButton);
    }
    bgSprite->addChild(menu);
    touchTarget = menu;

    // The panel's order of 0 matters: the girl stands at 1 and the stars at 2, both in front, and
    // closing sends the girl to -1, behind it.
    rootNode->addChild(bgSprite, 0, PANEL_TAG);
    AudioHelper::playEffect(SoundEffects::DIALOG_OPEN, false);
    rootNode->runAction(dialogEntrance(eng::Vec2(0, H * 60 / 480), eng::Vec2(0, 0), this, nullptr));
    // The entrance has no callback here; this separate delay of 0.4 seconds starts the counting
    // instead.
    runAction(eng::Sequence::create(
        eng::DelayTime::create(0.4f),
        eng::CallFunc::create(this, callfunc_selector(PassEvaluationDialog::bgSpriteMovedCallBack)), nullptr));
    const auto gold = result.find(UserData::GOLD);
    goldWon = gold == result.end() ? 0 : gold->second;
}

// Call it after initialize, which sets both level and goldWon; before that nothing is sent.
void PassEvaluationDialog::setBiData(const std::vector<int>& counts) {
    if (!level) return;
    sendBiData(ResultDialogParts::missionResultText(*level, counts, level->needKey, goldWon));
}

void PassEvaluationDialog::bgSpriteMovedCallBack() {
    // A hidden node walks from 0 to the seconds left; the label shows where it is.
    eng::Node* counter = eng::Node::create();
    addChild(counter);
    counter->runAction(eng::Sequence::create(
        ExtMoveTo::create(1.0f, eng::Vec2(static_cast<float>(leftSeconds), 0), this,
                          callfuncN_selector(PassEvaluationDialog::timerNumberChange)),
        eng::RemoveSelf::create(), nullptr));
    // The stars start together with the counting of the seconds, not after it.
    playerStarAction();
}

void PassEvaluationDialog::timerNumberChange(eng::Node* counter) {
    // The cast drops the fraction, so a position of 22.5 shows as 22.
    if (timeLabel && counter) timeLabel->setString(std::to_string(static_cast<int>(counter->getPositionX())));
}

void PassEvaluationDialog::playerStarAction() {
    const int stars = getStars();
    // The number of stars, less one, picks the sound and the wait below, so only 1 to 3 may pass.
    if (stars < 1 || stars > 3) return;
    AudioHelper::playEffect(STAR_SOUNDS[stars - 1], false);
    eng::Node* starShow =
        SceneFileFactory::sharedSceneFileFactory()->createEffect("Scenebook/tgpj/tgpj" + std::to_string(stars) + ".sbi");
    starShow->setPosition(ResultDialogParts::girlX(), 0);
    rootNode->addChild(starShow, 2);
    // More stars hold the gold back longer: 1.8 seconds for one, 2.3 for two and 3.4 for three.
    static const float waits[3] = {1.8f, 2.3f, 3.4f};
    runAction(eng::Sequence::create(
        eng::DelayTime::create(waits[stars - 1]),
        eng::CallFunc::create(this, callfunc_selector(PassEvaluationDialog::playerGoldAction)), nullptr));
}

void PassEvaluationDialog::playerGoldAction() {
    AudioHelper::playEffect(SoundEffects::GET_COIN, false);
    // One star shows its gold at once, two and three count it up in a second.
    const float duration = static_cast<float>(getStars() / 2);
    eng::Node* counter = eng::Node::create();
    addChild(counter);
    // The end of this walk is what brings the buttons, so they can't appear before the full sum is
    // shown.
    counter->runAction(eng::Sequence::create(
        ExtMoveTo::create(duration, eng::Vec2(static_cast<float>(goldWon), 0), this,
                          callfuncN_selector(PassEvaluationDialog::goldNumberChange)),
        eng::CallFunc::create(this, callfunc_selector(PassEvaluationDialog::showBtnAction)), eng::RemoveSelf::create(),
        nullptr));
}

void PassEvaluationDialog::goldNumberChange(eng::Node* counter) {
    if (goldLabel && counter) goldLabel->setString(std::to_string(static_cast<int>(counter->getPositionX())));
}

void PassEvaluationDialog::showBtnAction() {
    for (ExtMenuItemImage* button : {nextButton, closeButton}) {
        if (!button) continue;
        button->stopAllActions();
        // Scale 0 lets the bounce grow the button from nothing. The button's own easing starts
        // only after the bounce, as both change its scale.
        button->setScale(0);
        button->setVisible(true);
        button->runAction(eng::Sequence::create(
            bounceIn(), eng::CallFunc::create(button, callfunc_selector(ExtMenuItemImage::runEasingScaleAction)),
            nullptr));
    }
    showBtnActionOnEnd();
}

void PassEvaluationDialog::showBtnActionOnEnd() { playerOneGirl(); }

void PassEvaluationDialog::playerOneGirl() {
    const auto& girls = ResultDialogParts::passGirls();
    // The remainder keeps the index inside the list: with six girls, 7 would pick the second one.
    const auto& girl = girls[static_cast<std::size_t>(num) % girls.size()];
    // Kept for closeBtnOnClick, which sends her off to the matching side.
    girlExitsRight = girl.exitsRight;
    eng::Node* node = SceneFileFactory::sharedSceneFileFactory()->createEffect(ResultDialogParts::girlFile(girl.name));
    node->setPosition(ResultDialogParts::girlX(), 0);
    rootNode->addChild(node, 1, ResultDialogParts::GIRL_TAG);
}

void PassEvaluationDialog::nextBtnOnClick(eng::Ref*) {
    if (nextButton) nextButton->setEnabled(false);
    AudioHelper::stopBgMusic(false);
    // This comes before the check for the last level, so the flag is applied on both ways out.
    ResultDialogParts::applyFirstTimeFlag(level ? level->id : "", true);
    if (level && level->id == LAST_LEVEL) {
        GameOverDialog* over = GameOverDialog::create();
        over->initialize();
        // The game-over dialog becomes a child in front of the panel, so this dialog must stay; no
        // change to the map happens here.
        addChild(over, 10);
        return;
    }
    Navigation::toMap(showNextLevel, true);
}

void PassEvaluationDialog::closeBtnOnClick(eng::Ref*) {
    if (closeButton) closeButton->setEnabled(false);
    AudioHelper::stopBgMusic(false);
    eng::Node* girl = rootNode ? rootNode->getChildByTag(ResultDialogParts::GIRL_TAG) : nullptr;
    // With no girl to wait for, the panel leaves straight away, once any slide still running on it
    // is stopped.
    if (!girl) {
        if (rootNode) rootNode->stopAllActions();
        shrinkBG();
        return;
    }
    // She goes behind the panel first, then slides 200 to her side, and only then does the panel
    // follow.
    girl->setZOrder(-1);
    girl->stopAllActions();
    girl->runAction(eng::Sequence::create(
        eng::MoveTo::create(0.2f, eng::Vec2(girlExitsRight ? 200.0f : -200.0f, girl->getPositionY())),
        eng::CallFunc::create(this, callfunc_selector(PassEvaluationDialog::shrinkBG)), nullptr));
}

// The panel dips by a tenth of the window's height, then rises past the top: at a height of 480 it
// goes to -48 and then to 576.
void PassEvaluationDialog::shrinkBG() {
    fadeOutShade();
    const float H = dialogSize.height;
    rootNode->runAction(eng::Sequence::create(
        eng::MoveTo::create(0.1f, eng::Vec2(0, -0.1f * H)), eng::MoveTo::create(0.2f, eng::Vec2(0, 1.2f * H)),
        eng::CallFunc::create(this, callfunc_selector(PassEvaluationDialog::removeFromParentT)), nullptr));
}

void PassEvaluationDialog::removeFromParentT() {
    AudioHelper::stopBgMusic(false);
    // The first value is false where next passes showNextLevel, so closing returns to the map
    // without moving on to the next level.
    Navigation::toMap(false, true);
}
