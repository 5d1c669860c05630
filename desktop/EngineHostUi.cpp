/*
 * Carries out the host's screen requests on whatever scene is running: dialogs and the video
 * player are added to it as children, and a shake moves the scene itself. Requests that expect an
 * answer still get one when nothing can be shown: confirm() answers no, and playVideo() reports
 * the end at once. The search box is the one dialog remembered between calls, through a retained
 * pointer that is given up either by closeSearching() or by the box's own callback.
 */
#include "desktop/EngineHostUi.h"

#include <cstdio>

#include "app/AudioHelper.h"
#include "desktop/BattleResult.h"
#include "desktop/BattleResultBox.h"
#include "desktop/GuideVideoLayer.h"
#include "desktop/HostDialog.h"
#include "desktop/VideoDecoder.h"
#include "engine/backend/Rumble.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/core/Actions.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace {
// One back-and-forth of the shake.
constexpr float SHAKE_CYCLE_SECONDS = 0.1f;
// How far the picture swings to either side of its resting place.
constexpr float SHAKE_POINTS = 6;
}  // namespace

void EngineHostUi::confirm(const std::string& question, const std::string& yesText, const std::string& noText,
                           SafeAnswer safe, std::function<void(bool)> answer) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    // The answer is copied into the dialog, not moved, so it can still be called below if no
    // dialog was made.
    HostDialog* dialog = scene ? HostDialog::create(question, yesText, noText, safe == SafeAnswer::Yes, answer) : nullptr;
    if (!dialog) {
        eng::log("host dialog: nothing on screen to ask \"%s\" on; answered no", question.c_str());
        if (answer) answer(false);
        return;
    }
    scene->addChild(dialog, HostDialog::Z_ORDER);
}

void EngineHostUi::vibrate(int milliseconds) {
    // Comes before the scene check, so controllers rumble even with no scene to shake.
    if (rumble_) eng::rumbleGameControllers(milliseconds);
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return;
    // A new shake replaces one still running, from the resting place.
    scene->stopActionByTag(SHAKE_ACTION_TAG);
    scene->setPosition(0, 0);
    // Rounds to the nearest whole cycle of 100 ms, with at least one: 240 ms give 2 cycles, 260
    // give 3, and 20 give 1.
    int cycles = static_cast<int>(milliseconds / (SHAKE_CYCLE_SECONDS * 1000) + 0.5f);
    if (cycles < 1) cycles = 1;
    float quarter = SHAKE_CYCLE_SECONDS / 4;
    // Right 6, left 12, right 6 adds up to no movement, so cycles can follow each other without
    // drifting. The middle leg covers twice the distance in twice the time, which keeps the speed
    // even.
    auto* cycle = eng::Sequence::create(eng::MoveBy::create(quarter, eng::Vec2(SHAKE_POINTS, 0)),
                                        eng::MoveBy::create(2 * quarter, eng::Vec2(-2 * SHAKE_POINTS, 0)),
                                        eng::MoveBy::create(quarter, eng::Vec2(SHAKE_POINTS, 0)));
    // The final Place puts the scene exactly at its origin, whatever small errors the relative
    // moves have added up.
    auto* shake = eng::Sequence::create(eng::Repeat::create(cycle, static_cast<unsigned>(cycles)),
                                        eng::Place::create(eng::Vec2(0, 0)));
    shake->setTag(SHAKE_ACTION_TAG);
    scene->runAction(shake);
    eng::log("host: shake for %d ms", milliseconds);
}

void EngineHostUi::quit() {
    eng::log("host: ending the game");
    AudioHelper::stopAllEffects();
    AudioHelper::stopBgMusic(true);
    // Settings are written out before they are closed, and the director is told to end last.
    eng::Settings::getInstance().flush();
    eng::Settings::getInstance().close();
    eng::Director::getInstance()->end();
}

EngineHostUi::~EngineHostUi() {
    if (searching_) searching_->release();
}

void EngineHostUi::showSearching(const std::string& text, const std::string& cancelText,
                                 std::function<void()> cancelled) {
    // Only one search box is tracked, so an earlier one goes before its pointer is replaced.
    closeSearching();
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) {
        eng::log("host dialog: nothing on screen to show \"%s\" on", text.c_str());
        return;
    }
    // Any way the box goes without the host closing it (the button, the back
    // key, the scene replaced under it) gives the search up.
    // Its one button gives the search up: the plain one.
    HostDialog* box = HostDialog::create(text, cancelText, "", false, [this, cancelled](bool) {
        if (searching_) {
            searching_->release();
            searching_ = nullptr;
        }
        if (cancelled) cancelled();
    });
    if (!box) return;
    // This reference is separate from the scene's, so searching_ stays valid even after the scene
    // has dropped the box.
    box->retain();
    searching_ = box;
    scene->addChild(box, HostDialog::Z_ORDER);
}

void EngineHostUi::showResult(const BattleResult& result) {
    BattleResultBox::showOnceTheScreenSettles(battleResultText(result));
}

void EngineHostUi::closeSearching() {
    if (!searching_) return;
    HostDialog* box = searching_;
    // Cleared before dismiss(): should the box's callback run from there, it finds nothing to
    // release. The reference is given up only after dismiss() has returned, so the box outlives
    // that call.
    searching_ = nullptr;
    box->dismiss();
    box->release();
}

void EngineHostUi::playVideo(const std::string& file, std::function<void()> finished) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    std::string path = files.fullPathForFilename(file);
    std::string error;
    std::unique_ptr<VideoDecoder> decoder = VideoDecoder::open(path, error);
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (decoder && !scene) error = "nothing on screen to play it on";
    std::string soundFile;
    // The sound is read only when there is a picture to go with it. It passes through a WAV file
    // in the writable folder, and an empty soundFile from here on means a silent video.
    if (decoder && scene && sound_) {
        std::string soundError;
        VideoSound sound = VideoDecoder::readSound(path, soundError);
        soundFile = files.getWritablePath() + "guidevideo-sound.wav";
        if (sound.samples.empty() || !VideoDecoder::writeWav(sound, soundFile)) {
            eng::log("host video: playing without sound (%s)", soundError.empty() ? "cannot write it" : soundError.c_str());
            soundFile.clear();
        }
    }
    GuideVideoLayer* player = nullptr;
    if (decoder && scene) {
        // A copy: if the player cannot be made, `finished` is still called below.
        player = GuideVideoLayer::create(std::move(decoder), [soundFile, finished] {
            // The music is stopped before the file it plays from is deleted.
            if (!soundFile.empty()) {
                eng::AudioEngine::getInstance().stopBackgroundMusic(true);
                std::remove(soundFile.c_str());
            }
            eng::log("host video: over");
            if (finished) finished();
        });
        if (!player) error = "its pictures cannot be decoded";
    }
    // Covers a file that did not open, a missing scene and a failed player alike; error holds the
    // reason for the log.
    if (!player) {
        // A new player must never be left waiting for a video that will not come.
        eng::log("host video: %s cannot be played (%s); going on without it", file.c_str(), error.c_str());
        // The player's callback, which would normally delete the sound file, will not run on this
        // path.
        if (!soundFile.empty()) std::remove(soundFile.c_str());
        if (finished) finished();
        return;
    }
    scene->addChild(player, GuideVideoLayer::Z_ORDER);
    // Started once the player is on the scene, so no sound plays for a video that failed to start.
    if (!soundFile.empty()) eng::AudioEngine::getInstance().playBackgroundMusic(soundFile, false);
}
