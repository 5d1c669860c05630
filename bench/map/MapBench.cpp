// The world map on the headless renderer, dragged from the first theme to
// the last and back, at zoom 1.0 and 1.5. Each benchmark iteration is one
// frame; the counters give the median and the worst frame of the sweep and
// their ratio (streaming a panel in must not make a frame stand out). Next
// to it: a plain scene drawing as many sprites as the map's median frame
// (the engine's own baseline), and the cost of building one theme panel.
// Run with SDL_VIDEODRIVER=dummy.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "View/Map/MapBackGroundController.h"
#include "View/Map/MapBackGroundLayer.h"
#include "View/Map/MapBackGroundScene.h"
#include "View/Map/ThemeMapView.h"
#include "data/Theme.h"
#include "engine/backend/Headless.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/core/Actions.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "player/UserData.h"

namespace {

using Clock = std::chrono::steady_clock;

void setUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::setLogSink([](const std::string&) {});
    std::string dir = (std::filesystem::temp_directory_path() / "sharpeyes-bench-map").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    eng::FileUtils::getInstance().setWritablePath(dir + "/");
    eng::Settings::getInstance().open(dir + "/settings.sqlite");
    eng::FileUtils::getInstance().setContentRoot(SHARPEYES_CONTENT_DIR);
    eng::AudioEngine::install(std::make_unique<eng::RecordingAudioEngine>());
    UserData::sharedUserData()->setAttr_V("is_first_time", "false");
}

int countSprites(const eng::Node* node) {
    int n = dynamic_cast<const eng::Sprite*>(node) && node->isVisible() ? 1 : 0;
    for (const eng::Node* child : node->getChildren()) n += countSprites(child);
    return n;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A map scene on screen with its stations grown in.
struct MapOnScreen {
    explicit MapOnScreen(float zoom) {
        setUpOnce();
        eng::Director::getInstance()->reset();
        backend = std::make_unique<eng::HeadlessBackend>(800, 480);
        MapBackGroundLayer::scaleValue = zoom;
        map = MapBackGroundScene::scene();
        eng::Director::getInstance()->runWithScene(map);
        backend->runFor(1.0);
        layer = map->getLayer();
        controller = layer->getController();
    }
    ~MapOnScreen() {
        eng::Director::getInstance()->reset();
        backend.reset();
        MapBackGroundLayer::resetMapScale();
    }
    std::unique_ptr<eng::HeadlessBackend> backend;
    MapBackGroundScene* map = nullptr;
    MapBackGroundLayer* layer = nullptr;
    MapBackGroundController* controller = nullptr;
};

// Points the map moves per frame: a brisk drag.
constexpr float DRAG_STEP = 30;

// One frame per iteration, sweeping to the far end and back, as a finger
// moving the scroll view would (through its content offset).
void BM_MapDrag(benchmark::State& state) {
    const float zoom = static_cast<float>(state.range(0)) / 10.0f;
    MapOnScreen screen(zoom);
    eng::ScrollView* view = screen.layer->getScrollView();
    const float end = 800 - static_cast<float>(Theme::allwidth) * zoom;
    float x = 0;
    float dir = -1;
    std::vector<double> frames;
    frames.reserve(4096);
    long long sprites = 0;
    int sampled = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        x += dir * DRAG_STEP;
        if (x <= end) {
            x = end;
            dir = 1;
        } else if (x >= 0) {
            x = 0;
            dir = -1;
        }
        view->setContentOffset(eng::Vec2(x, zoom > 1 ? -60.0f : 0.0f));
        screen.backend->step(1);
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (frames.size() % 64 == 0) {
            sprites += countSprites(screen.map);
            ++sampled;
        }
    }
    // The first sweep decodes every panel's pictures once; the worst frame
    // of the drag is what a player feels, so it counts too.
    const double med = median(frames);
    const double worst = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
    state.counters["median_ms"] = med;
    state.counters["worst_ms"] = worst;
    state.counters["worst_over_median"] = med > 0 ? worst / med : 0;
    state.counters["sprites"] = sampled ? static_cast<double>(sprites) / sampled : 0;
}
// 2 sweeps there and back: (17515 * 2 / 30) * 2 frames at zoom 1.
BENCHMARK(BM_MapDrag)->Arg(10)->Iterations(2336)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapDrag)->Arg(15)->Iterations(3504)->Unit(benchmark::kMillisecond);

// As many sprites in a plain scene, each turning: the engine's baseline.
void BM_PlainSpritesFrame(benchmark::State& state) {
    setUpOnce();
    int count = static_cast<int>(state.range(0));
    eng::Director::getInstance()->reset();
    auto backend = std::make_unique<eng::HeadlessBackend>(800, 480);
    eng::Scene* scene = eng::Scene::create();
    const char* pictures[] = {"blocks/missionOpen1.png", "blocks/missionClose.png", "blocks/star3.png",
                              "blocks/cloud/3.png", "blocks/player.png", "blocks/Bgs/theme1/01_03.png"};
    for (int i = 0; i < count; ++i) {
        eng::Sprite* s = eng::Sprite::create(pictures[i % 6]);
        if (!s) continue;
        s->setPosition(static_cast<float>((i * 37) % 800), static_cast<float>((i * 53) % 480));
        s->runAction(eng::RepeatForever::create(eng::RotateBy::create(4, 360)));
        scene->addChild(s);
    }
    // The map's two full-window layers: its panel and its background strip.
    for (const char* full : {"blocks/Bgs/theme1/01_05.png", "blocks/Bgs/theme2/2_03.png"}) {
        if (eng::Sprite* s = eng::Sprite::create(full)) {
            s->setAnchorPoint(eng::Vec2(0, 0));
            s->setScale(2.0f / 3.0f);
            scene->addChild(s, -1);
        }
    }
    eng::Director::getInstance()->runWithScene(scene);
    backend->step(2);
    for (auto _ : state) backend->step(1);
    state.counters["sprites"] = count;
    eng::Director::getInstance()->reset();
    backend.reset();
}
BENCHMARK(BM_PlainSpritesFrame)->Arg(120)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Building one theme panel (pictures, stations, decorations), themes in turn,
// with the pictures already decoded (range 1) or decoded afresh (range 0).
void BM_BuildThemePanel(benchmark::State& state) {
    const bool warm = state.range(0) == 1;
    MapOnScreen screen(1.0f);
    int theme = 0;
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            eng::TextureCache::getInstance().removeUnusedTextures();
            state.ResumeTiming();
        }
        ThemeMapView* panel = ThemeMapView::create(Theme::getone(std::to_string(theme % 20 + 1)));
        benchmark::DoNotOptimize(panel);
        state.PauseTiming();
        eng::AutoreleasePool::current().drain();
        ++theme;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildThemePanel)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
