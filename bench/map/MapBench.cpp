// The world map on the headless renderer, dragged from the first theme to
// the last and back, at zoom 1.0 and 1.5. Each benchmark iteration is one
// frame; the counters give the median and the worst frame of the sweep and
// their ratio (streaming a panel in must not make a frame stand out). Next
// to it: a plain scene drawing as many sprites as the map's median frame
// (the engine's own baseline), and the cost of building one theme panel.
// Run with SDL_VIDEODRIVER=dummy; MAP_BENCH_FRAMES=1 lists the frames of the
// drag that cost more than twice the median.

#include <benchmark/benchmark.h>

#include "GameBenchSetUp.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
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
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "player/UserData.h"

namespace {

// Frames are timed by the main thread's own CPU time: on a shared machine
// a frame that was merely preempted is not a frame that cost more, and
// decoding done ahead on a worker is not the frame's cost either.
double threadMillis() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void setUpOnce() {
    if (!benchsupport::setUpGameOnce("sharpeyes-bench-map")) return;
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
        // Every frame is drawn, also the baseline's still ones: the comparison
        // is of drawing the same sprites, not of skipping a frame unchanged.
        eng::Director::getInstance()->getRenderer()->setSkipUnchangedFrames(false);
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
        const double start = threadMillis();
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
        frames.push_back(threadMillis() - start);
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
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    state.counters["p99_ms"] = sorted.empty() ? 0 : sorted[sorted.size() * 99 / 100];
    // The second trip there and back, with every picture decoded once.
    const std::vector<double> warm(frames.begin() + static_cast<long>(frames.size() / 2), frames.end());
    const double worstWarm = warm.empty() ? 0 : *std::max_element(warm.begin(), warm.end());
    state.counters["worst_warm_ms"] = worstWarm;
    state.counters["warm_worst_over_median"] = med > 0 ? worstWarm / med : 0;
    if (std::getenv("MAP_BENCH_FRAMES")) {
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (frames[i] > 2 * med) std::fprintf(stderr, "frame %zu: %.2f ms\n", i, frames[i]);
    }
    state.counters["sprites"] = sampled ? static_cast<double>(sprites) / sampled : 0;
}
// 2 sweeps there and back: (17515 * 2 / 30) * 2 frames at zoom 1.
BENCHMARK(BM_MapDrag)->Arg(10)->Iterations(2336)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapDrag)->Arg(15)->Iterations(3504)->Unit(benchmark::kMillisecond);

// The map's own frames drawn flat: at ten places along the drag, every
// sprite the map shows is copied, with its picture and its place on screen,
// into a plain layer (no panels, no streaming, no actions). Frames cycle
// through the ten copies. The engine's baseline for as many sprites and the
// same pixels as the map draws.
void collectSprites(const eng::Node* node, std::vector<const eng::Sprite*>& out) {
    if (!node->isVisible()) return;
    if (auto* sprite = dynamic_cast<const eng::Sprite*>(node); sprite && sprite->getTexture()) out.push_back(sprite);
    for (const eng::Node* child : node->getChildren()) collectSprites(child, out);
}

eng::Node* flatCopy(const eng::Node* root, int& count) {
    std::vector<const eng::Sprite*> shown;
    collectSprites(root, shown);
    eng::Node* layer = eng::Node::create();
    int z = 0;
    for (const eng::Sprite* original : shown) {
        eng::Sprite* copy = eng::Sprite::createWithTexture(original->getTexture(), original->getTextureRect());
        if (!copy) continue;
        const eng::AffineTransform t = original->nodeToWorldTransform();
        copy->setAnchorPoint(eng::Vec2(0, 0));
        copy->setPosition(t.apply(eng::Vec2(0, 0)));
        copy->setScaleX(std::sqrt(t.a * t.a + t.b * t.b));
        copy->setScaleY(std::sqrt(t.c * t.c + t.d * t.d));
        copy->setOpacity(original->getDisplayedOpacity());
        layer->addChild(copy, z++);  // drawn in the map's order
    }
    count += static_cast<int>(shown.size());
    return layer;
}

void BM_PlainCopyOfTheMapFrames(benchmark::State& state) {
    const float zoom = static_cast<float>(state.range(0)) / 10.0f;
    MapOnScreen screen(zoom);
    eng::ScrollView* view = screen.layer->getScrollView();
    const float end = 800 - static_cast<float>(Theme::allwidth) * zoom;
    constexpr int PLACES = 10;
    eng::Scene* plain = eng::Scene::create();
    plain->retain();  // frames run while it is being filled
    std::vector<eng::Node*> copies;
    int sprites = 0;
    for (int k = 0; k < PLACES; ++k) {
        view->setContentOffset(eng::Vec2(end * static_cast<float>(k) / (PLACES - 1), zoom > 1 ? -60.0f : 0.0f));
        for (int i = 0; i < 40; ++i) view->setContentOffset(view->getContentOffset());  // let the panels settle
        screen.backend->step(2);
        eng::Node* copy = flatCopy(screen.map, sprites);
        copy->setVisible(k == 0);
        plain->addChild(copy);
        copies.push_back(copy);
    }
    eng::Director::getInstance()->replaceScene(plain);
    plain->release();
    screen.backend->step(2);
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 64 == 0) {
            for (std::size_t k = 0; k < copies.size(); ++k)
                copies[k]->setVisible(k == static_cast<std::size_t>(frame / 64) % copies.size());
        }
        screen.backend->step(1);
    }
    state.counters["sprites"] = static_cast<double>(sprites) / PLACES;
}
BENCHMARK(BM_PlainCopyOfTheMapFrames)->Arg(10)->Arg(15)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
