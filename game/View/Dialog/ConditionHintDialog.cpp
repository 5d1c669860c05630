/*
 * Shows a picture with lines of text that pops up in the window's centre, waits and removes
 * itself. Everything hangs under hintNode, so scaling that one node moves panel, texts and digits
 * together. The pop-in's last step calls addWenZi, which plays the sound, schedules the countdown
 * for long hints and starts the exit, whose last step is playedEnd. The chain runs on actions
 * alone, so nothing else has to close the hint.
 */
#include "View/Dialog/ConditionHintDialog.h"

#include <algorithm>
#include <cmath>

#include "View/Dialog/DialogPictures.h"
#include "app/AudioHelper.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/LabelTTF.h"
#include "app/SoundEffects.h"

// addWenZi tests the duration for exact equality with this value and takes THREE_SECOND as a
// minimum, so pass the constants themselves.
float ConditionHintDialog::ONE_SECOND = 0.75f;
float ConditionHintDialog::TWO_SECOND = 2.0f;
float ConditionHintDialog::THREE_SECOND = 4.2f;

namespace {
}  // namespace

ConditionHintDialog* ConditionHintDialog::create() {
    return eng::createChecked<ConditionHintDialog>();
}

ConditionHintDialog::ConditionHintDialog() {
    AudioHelper::preloadEffect(SoundEffects::HINT_TEXTS);
    AudioHelper::preloadEffect(SoundEffects::COUNTDOWN);
}

ConditionHintDialog::~ConditionHintDialog() {
    AudioHelper::unloadEffect(SoundEffects::HINT_TEXTS);
    AudioHelper::unloadEffect(SoundEffects::COUNTDOWN);
    removeAllChildrenWithCleanup(true);
}

void ConditionHintDialog::initialize(const std::vector<std::string>& texts_, float duration_, bool, bool, bool) {
    texts = texts_;
    duration = duration_;
    init_();
}

void ConditionHintDialog::init_() {
    winSize = eng::Director::getInstance()->getWinSize();
    hintNode = eng::Node::create();
    hintNode->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    hintNode->setPosition(winSize.width / 2, winSize.height / 2);
    addChild(hintNode);

    eng::Sprite* picture = dialogPicture("bigmouse.png");
    picture->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    picture->setPosition(0, 0);
    picture->setOpacity(0);
    hintNode->addChild(picture, 10);
    panel = picture;
    picture->runAction(eng::FadeTo::create(0.35f, 255));
    // The texts pop in with the panel: a blank panel for most of a second
    // would only hide the board.
    addTexts();

    // Starts from nothing after 0.1 s; the swings take 0.2 + 5 x 0.1 s, so addWenZi runs 0.8 s
    // after init_.
    hintNode->setScale(0);
    hintNode->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.1f), eng::ScaleTo::create(0.2f, 1.15f), eng::ScaleTo::create(0.1f, 0.9f),
        eng::ScaleTo::create(0.1f, 1.07f), eng::ScaleTo::create(0.1f, 0.99f), eng::ScaleTo::create(0.1f, 1.02f),
        eng::ScaleTo::create(0.1f, 1.0f), eng::CallFunc::create(this, callfunc_selector(ConditionHintDialog::addWenZi)),
        nullptr));
}

// The row is the line count less one: two texts read row 1 and stand at 23 and -27. With n of 0
// the i >= n test returns first, so n - 1 cannot wrap.
eng::Vec2 ConditionHintDialog::textPosition(std::size_t i, std::size_t n) {
    static const float heights[3][3] = {{-2, 0, 0}, {23, -27, 0}, {48, -2, -52}};
    // Beyond three lines the first three keep their places and the rest
    // stand in the middle.
    if (i >= 3 || i >= n) return eng::Vec2(0, 0);
    return eng::Vec2(0, heights[std::min<std::size_t>(n, 3) - 1][i]);
}

void ConditionHintDialog::addTexts() {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        eng::LabelTTF* label = eng::LabelTTF::create(texts[i], "fonts/cartoon.ttf", 30, eng::Size(475, 40),
                                                     eng::TextAlignment::Center);
        if (!label) continue;
        label->setColor(eng::Color3B(0, 0, 0));
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // The place comes from the full count, so a label that could not be made leaves its line
        // empty and the others stay put.
        label->setPosition(textPosition(i, texts.size()));
        hintNode->addChild(label, 50);
    }
}

void ConditionHintDialog::addWenZi() {
    AudioHelper::playEffect(SoundEffects::HINT_TEXTS, false);

    // The digits come 1.6, 2.3 and 3.0 s after this call and the last is gone at 3.6 s; a
    // THREE_SECOND below that would cut the countdown short.
    if (duration >= THREE_SECOND) {
        countdownValue = 3;
        runAction(eng::Sequence::create(
            eng::DelayTime::create(1.6f),
            eng::CallFunc::create(this, callfunc_selector(ConditionHintDialog::updateLeftTime)),
            eng::DelayTime::create(0.7f),
            eng::CallFunc::create(this, callfunc_selector(ConditionHintDialog::updateLeftTime)),
            eng::DelayTime::create(0.7f),
            eng::CallFunc::create(this, callfunc_selector(ConditionHintDialog::updateLeftTime)), nullptr));
    }

    // The shortest hint leaves a little sooner and quicker.
    const float f = duration == ONE_SECOND ? 0.9f : 1.0f;
    // A duration of 0.75 s waits 0.675 s and shrinks in 0.18 s; one of 2.0 s waits 2.0 s and
    // shrinks in 0.2 s.
    hintNode->runAction(eng::Sequence::create(
        eng::DelayTime::create(f * duration),
        eng::Spawn::create(eng::ScaleTo::create(f * 0.2f, 0.0f), eng::FadeTo::create(f * 0.2f, 0), nullptr),
        eng::CallFunc::create(this, callfunc_selector(ConditionHintDialog::playedEnd)), nullptr));
}

bool ConditionHintDialog::coversPoint(const eng::Vec2& worldPoint) const {
    if (!panel || !isVisible()) return false;
    eng::AffineTransform toWorld = panel->nodeToWorldTransform();
    // Scaled to nothing (before it pops in, after it shrinks away): not there.
    float det = toWorld.a * toWorld.d - toWorld.b * toWorld.c;
    // The determinant goes with the square of the scale, so a scale under about 0.001 counts as
    // gone; inverting such a matrix would divide by almost zero.
    if (std::fabs(det) < 1e-6f) return false;
    eng::Vec2 local = toWorld.inverted().apply(worldPoint);
    const eng::Size& size = panel->getContentSize();
    return eng::Rect(0, 0, size.width, size.height).containsPoint(local);
}

void ConditionHintDialog::updateLeftTime() {
    eng::Sprite* digit = dialogPicture("FindCore/leftime" + std::to_string(countdownValue) + ".png");
    digit->setScale(0);
    digit->setPosition(0, -130);
    hintNode->addChild(digit, 100);
    // The digit lives 0.6 s, less than the 0.7 s between calls, so two never overlap; its sound at
    // 0.4 s comes before the removal.
    digit->runAction(eng::Sequence::create(
        eng::ScaleTo::create(0.3f, 1.0f), eng::DelayTime::create(0.3f),
        eng::CallFuncN::create(this, callfuncN_selector(ConditionHintDialog::updateLeftTimeOnComplete)), nullptr));
    digit->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.4f),
        eng::CallFunc::create(this, callfunc_selector(ConditionHintDialog::playAudioEffect)), nullptr));
    countdownValue -= 1;
}

void ConditionHintDialog::updateLeftTimeOnComplete(eng::Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

void ConditionHintDialog::playAudioEffect() { AudioHelper::playEffect(SoundEffects::COUNTDOWN, false); }

void ConditionHintDialog::playedEnd() {
    // Leaving the parent may drop the last reference, so this one keeps the object alive until
    // release. The cleared pointers make coversPoint answer false if someone still holds the
    // dialog.
    retain();
    removeAllChildrenWithCleanup(true);
    hintNode = nullptr;
    panel = nullptr;
    removeFromParentAndCleanup(true);
    release();
}
