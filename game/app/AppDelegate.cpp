/*
 * Connects the engine's lifecycle calls to the game. Launch configures the director, seeds the
 * random generator, readies the music and only then builds and runs the first scene, so that scene
 * starts with all of these in place. Going to the background and coming back stop and restart the
 * frame loop, with the music handled through AudioHelper and its switches.
 */
#include "app/AppDelegate.h"

#include <cstdlib>

#include "app/AudioHelper.h"
#include "app/HelloWorld.h"
#include "services/events/ComEventDispacher.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace {
// The launch log spells out these sizes, the interval and the volume as fixed text, so a change
// here needs the same change there.
constexpr float DESIGN_WIDTH = 800;
constexpr float DESIGN_HEIGHT = 480;
// Seconds per frame. The 1.0 matters: 1 / 60 in whole numbers would give 0.
constexpr double FRAME_INTERVAL = 1.0 / 60;
constexpr float MUSIC_VOLUME = 0.7f;
}  // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();

    // The backend has made its view (window or offscreen) before calling us;
    // the director draws into it through its renderer.
    eng::log("launch 1: view attached to the director (%s)",
             director->getRenderer() ? "drawing" : "no renderer");

    director->setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT);
    eng::log("launch 2: design size 800 x 480, shown whole");

    director->setDisplayStats(false);
    eng::log("launch 3: frame statistics off");

    director->setAnimationInterval(FRAME_INTERVAL);
    eng::log("launch 4: frame interval 1/60 s");

    // The engine's clock, so that runs with a pinned clock deal the same boards.
    long seed = pinnedSeed_ ? *pinnedSeed_ : static_cast<long>(eng::Clock::seconds());
    srand48(seed);
    eng::log("launch 5: random generator seeded with %ld", seed);

    // This makes BG_MUSIC_MENU the current type although nothing plays yet, and it happens even
    // with the music switch off.
    AudioHelper::preloadBgMusic(BG_MUSIC_MENU);
    AudioHelper::setMusicVolume(MUSIC_VOLUME);
    eng::log("launch 6: start-menu music preloaded, music volume 0.7");

    eng::Scene* first = HelloWorld::scene();
    // Null means the scene object itself failed. A layer that fails still gives a scene, which
    // then runs empty.
    if (!first) {
        eng::log("launch 7: the first scene could not be built");
        return false;
    }
    director->runWithScene(first);
    eng::log("launch 7: first scene running");
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
    // Read before pausing, because the answer also picks the log text. Effects are paused only
    // along with the music.
    bool pause = AudioHelper::getPlayMusicEnabled() && AudioHelper::isPlayingBgMusic();
    if (pause) {
        AudioHelper::pauseBgMusic();
        AudioHelper::pauseAllEffects();
    }
    eng::log("background: frame loop stopped%s", pause ? ", music and effects paused" : "");
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
    bool resume = AudioHelper::getPlayMusicEnabled();
    if (resume) AudioHelper::resumeBgMusic();
    // Lives may have come back while the app was away.
    ComEventDispacher::getInstance()->dispachEvent(EVENT_LIFE_CHANGED);
    eng::log("foreground: frame loop running%s, lives refreshed", resume ? ", music resumed" : "");
}
