// How long the start menu takes from nothing to its first drawn frame on the
// headless renderer, with every picture and sprite sheet read again from disk
// (the caches are emptied each time), next to a scene holding only the
// menu's background picture, read the same way.
// Run with SDL_VIDEODRIVER=dummy.

#include <benchmark/benchmark.h>

#include "GameBenchSetUp.h"

#include <filesystem>
#include <memory>
#include <string>

#include "View/Scene/StartMenuScene/StartMenuScene.h"
#include "engine/backend/Headless.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"

namespace {

void setUpOnce() { benchsupport::setUpGameOnce("sharpeyes-bench-frontend"); }

template <typename MakeScene>
void firstFrame(benchmark::State& state, MakeScene make) {
    setUpOnce();
    eng::Director::getInstance()->reset();
    eng::HeadlessBackend backend;
    eng::Director::getInstance()->runWithScene(eng::Scene::create());
    backend.step(1);
    for (auto _ : state) {
        state.PauseTiming();
        eng::Director::getInstance()->replaceScene(eng::Scene::create());
        backend.step(1);
        eng::TextureCache::getInstance().removeAllTextures();
        eng::SpriteFrameCache::getInstance().removeSpriteFrames();
        state.ResumeTiming();
        eng::Director::getInstance()->replaceScene(make());
        backend.step(1);
    }
}

void BM_BackgroundPictureFirstFrame(benchmark::State& state) {
    firstFrame(state, [] {
        eng::Scene* scene = eng::Scene::create();
        eng::Sprite* bg = eng::Sprite::create("sbResources/StartInterface/beginScene/bg.png");
        bg->setPosition(400, 240);
        scene->addChild(bg);
        return scene;
    });
}
BENCHMARK(BM_BackgroundPictureFirstFrame)->Unit(benchmark::kMillisecond);

void BM_StartMenuFirstFrame(benchmark::State& state) {
    firstFrame(state, [] { return static_cast<eng::Scene*>(StartMenuScene::scene()); });
}
BENCHMARK(BM_StartMenuFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
