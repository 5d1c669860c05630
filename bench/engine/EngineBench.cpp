// Frame cost of the engine against raw SDL_RenderGeometry, headless.
//
// Scene: N rotated, tinted, alpha-blended sprites cut from one sheet, each
// running a repeat-forever action. The baseline draws the same quads (same
// texture, colours, blend, sizes, spinning the same way) straight through
// one SDL_RenderGeometry call per frame, with the vertices worked out by
// hand. Run with SDL_VIDEODRIVER=dummy.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/backend/Headless.h"
#include "engine/backend/Runner.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Image.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"

using namespace eng;

namespace {

constexpr int kFrame = 40;        // frame size in the sheet, in pixels
constexpr int kSheetFrames = 16;  // 4 x 4 frames in a 160 x 160 sheet
constexpr float kSpinPerSecond = 90;

Image makeSheet() {
    Image sheet(kFrame * 4, kFrame * 4);
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            int cell = (y / kFrame) * 4 + x / kFrame;
            bool edge = x % kFrame < 3 || y % kFrame < 3;
            auto v = static_cast<std::uint8_t>(60 + cell * 12);
            sheet.setPixel(x, y, edge ? Image::Pixel{0, 0, 0, 0} : Image::Pixel{v, 255, static_cast<std::uint8_t>(255 - v), 220});
        }
    }
    return sheet;
}

struct Layout {
    Vec2 position;
    float rotation;
    int frame;
    Color3B tint;
};

std::vector<Layout> layoutFor(int count) {
    std::vector<Layout> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(Layout{Vec2(static_cast<float>((i * 37) % 800), static_cast<float>((i * 53) % 480)),
                             static_cast<float>((i * 29) % 360), i % kSheetFrames,
                             Color3B(static_cast<std::uint8_t>(128 + i % 128), 200, static_cast<std::uint8_t>(255 - i % 100))});
    }
    return out;
}

// The engine scene, built once per benchmark run.
struct EngineScene {
    explicit EngineScene(int count, float scale = 1) {
        Director::getInstance()->reset();
        backend = std::make_unique<HeadlessBackend>(800, 480);
        Texture2D* sheet = Texture2D::createWithImage(makeSheet());
        Scene* scene = Scene::create();
        for (const Layout& l : layoutFor(count)) {
            Rect rect(static_cast<float>(l.frame % 4 * kFrame), static_cast<float>(l.frame / 4 * kFrame), kFrame, kFrame);
            Sprite* s = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(sheet, rect));
            s->setPosition(l.position);
            s->setRotation(l.rotation);
            s->setColor(l.tint);
            s->setOpacity(200);
            s->setScale(scale);
            s->runAction(RepeatForever::create(RotateBy::create(4, 4 * kSpinPerSecond)));
            scene->addChild(s);
        }
        Director::getInstance()->runWithScene(scene);
        backend->step(2);  // actions started, caches warm
    }
    ~EngineScene() { backend.reset(); }
    std::unique_ptr<HeadlessBackend> backend;
};

// The same quads drawn by hand.
struct RawScene {
    RawScene(SDL_Renderer* r, int count, float scale = 1) : renderer(r), layout(layoutFor(count)), scale(scale) {
        Image sheet = makeSheet();
        texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sheet.width(), sheet.height());
        SDL_UpdateTexture(texture, nullptr, sheet.data(), sheet.width() * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        vertices.resize(layout.size() * 4);
        for (std::size_t i = 0; i < layout.size(); ++i) {
            const int q[6] = {0, 1, 2, 2, 1, 3};
            for (int k : q) indices.push_back(static_cast<int>(i * 4) + k);
        }
    }
    ~RawScene() { SDL_DestroyTexture(texture); }
    void frame(double time) {
        const float half = kFrame / 2.0f * scale;
        const float w = static_cast<float>(kFrame * 4);
        for (std::size_t i = 0; i < layout.size(); ++i) {
            const Layout& l = layout[i];
            float degrees = l.rotation + static_cast<float>(time) * kSpinPerSecond;
            float rad = -degrees * 3.14159265f / 180.0f;
            float c = std::cos(rad), s = std::sin(rad);
            float u0 = static_cast<float>(l.frame % 4 * kFrame) / w, v0 = static_cast<float>(l.frame / 4 * kFrame) / w;
            float u1 = u0 + kFrame / w, v1 = v0 + kFrame / w;
            const float corners[4][4] = {{-half, -half, u0, v1}, {half, -half, u1, v1}, {-half, half, u0, v0}, {half, half, u1, v0}};
            for (int k = 0; k < 4; ++k) {
                float x = corners[k][0] * c - corners[k][1] * s + l.position.x;
                float y = corners[k][0] * s + corners[k][1] * c + l.position.y;
                vertices[i * 4 + k] = DeviceVertex{x, 480 - y, l.tint.r, l.tint.g, l.tint.b, 200, corners[k][2], corners[k][3]};
            }
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SdlRenderer::drawBatch(renderer, texture, vertices, indices);
    }
    SDL_Renderer* renderer;
    std::vector<Layout> layout;
    SDL_Texture* texture = nullptr;
    std::vector<DeviceVertex> vertices;
    std::vector<int> indices;
    float scale;
};

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Engine frame and raw frame side by side; the counters give the ratio.
// Second argument: sprite scale in percent. At 10 % the pictures cover few
// pixels, so the figure shows the engine's own work (tree walk, transforms,
// batching) rather than the software rasteriser.
void BM_FrameVersusRaw(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    float scale = static_cast<float>(state.range(1)) / 100.0f;
    EngineScene engine(count, scale);
    auto* sdl = static_cast<SdlRenderer*>(engine.backend->renderer());
    RawScene raw(sdl->sdl(), count, scale);
    double engineTime = 0, rawTime = 0, t = 0;
    for (auto _ : state) {
        sdl->invalidate();  // the raw frame below drew past the renderer
        auto a = std::chrono::steady_clock::now();
        engine.backend->step(1);
        auto b = std::chrono::steady_clock::now();
        raw.frame(t += 1.0 / 60);
        auto c = std::chrono::steady_clock::now();
        engineTime += seconds(b - a);
        rawTime += seconds(c - b);
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engineTime / n * 1000;
    state.counters["raw_ms"] = rawTime / n * 1000;
    state.counters["ratio"] = rawTime > 0 ? engineTime / rawTime : 0;
}
BENCHMARK(BM_FrameVersusRaw)
    ->Args({500, 100})
    ->Args({2000, 100})
    ->Args({2000, 10})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Actions and timers alone, no drawing.
void BM_UpdateOnly(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    EngineScene engine(count);
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    for (auto _ : state) scheduler->update(1.0 / 60);
    state.counters["nodes"] = count;
}
BENCHMARK(BM_UpdateOnly)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Drawing alone: visiting the tree and batching.
void BM_DrawOnly(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    EngineScene engine(count);
    Director* d = Director::getInstance();
    // Paused, every frame is the same picture: send it anyway, as this
    // measures the drawing.
    engine.backend->renderer()->setSkipUnchangedFrames(false);
    d->pause();
    for (auto _ : state) d->mainLoop(1.0 / 60);
    d->resume();
}
BENCHMARK(BM_DrawOnly)->Arg(2000)->Unit(benchmark::kMillisecond);

// A frame of a screen where nothing moves, headless: sent every frame as
// before (argument 0) against skipped because it would draw the picture
// already there (argument 1).
void BM_StillFrame(benchmark::State& state) {
    EngineScene engine(500);
    Director* d = Director::getInstance();
    d->getActionManager()->removeAllActions();
    engine.backend->renderer()->setSkipUnchangedFrames(state.range(0) != 0);
    engine.backend->step(2);
    std::uint64_t before = d->getPresentedFrames();
    for (auto _ : state) engine.backend->step(1);
    state.counters["presented_per_frame"] =
        static_cast<double>(d->getPresentedFrames() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StillFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ---- a still screen against an animating one, in a real window ------------

// A background, a sheet of pictures and (when `animating`) one of them
// turning, so every frame of the animating screen draws the whole scene.
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);  // every thread, the device's own included
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return s(usage.ru_utime) + s(usage.ru_stime);
}

// What the screen cost once it was up: CPU and frames presented from the
// first second of the run to the end (read as the scene leaves, before the
// run's end resets the director), leaving out opening the window.
struct ScreenCost {
    double cpu = 0, seconds = 0;
    std::uint64_t presented = 0;
};

class CostMeter : public Node {
public:
    static CostMeter* create(ScreenCost* into) {
        auto* m = new CostMeter();
        m->into_ = into;
        m->scheduleUpdate();
        m->autorelease();
        return m;
    }
    void update(float) override {
        Director* d = Director::getInstance();
        if (started_ || d->getTotalTime() < 1.0) return;
        started_ = true;
        cpu0_ = processCpuSeconds();
        time0_ = d->getTotalTime();
        presented0_ = d->getPresentedFrames();
    }
    void onExit() override {
        Director* d = Director::getInstance();
        if (started_) {
            into_->cpu = processCpuSeconds() - cpu0_;
            into_->seconds = d->getTotalTime() - time0_;
            into_->presented = d->getPresentedFrames() - presented0_;
        }
        Node::onExit();
    }

private:
    ScreenCost* into_ = nullptr;
    bool started_ = false;
    double cpu0_ = 0, time0_ = 0;
    std::uint64_t presented0_ = 0;
};

class OneScreenApp : public Application {
public:
    explicit OneScreenApp(bool animating) : animating_(animating) {}
    ScreenCost cost;
    bool applicationDidFinishLaunching() override {
        Director* d = Director::getInstance();
        d->setDesignResolutionSize(800, 480);
        Scene* scene = Scene::create();
        scene->addChild(CostMeter::create(&cost));
        scene->addChild(LayerColor::create(Color4B(30, 40, 60, 255)));
        Texture2D* sheet = TextureCache::getInstance().addImage(makeSheet(), "bench/sheet");
        for (const Layout& l : layoutFor(300)) {
            Rect rect(static_cast<float>(l.frame % 4 * kFrame), static_cast<float>(l.frame / 4 * kFrame), kFrame, kFrame);
            Sprite* s = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(sheet, rect));
            s->setPosition(l.position);
            s->setRotation(l.rotation);
            scene->addChild(s);
        }
        if (animating_) {
            Sprite* spinner = Sprite::createWithTexture(sheet);
            spinner->setPosition(Vec2(400, 240));
            spinner->runAction(RepeatForever::create(RotateBy::create(4, 360)));
            scene->addChild(spinner);
        }
        d->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    bool animating_;
};

// CPU per second of run time of the still screen and of the animating one,
// one after the other in the same process. Needs a display (run it under
// Xvfb); skipped without one.
void BM_WindowStillVersusAnimating(benchmark::State& state) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "sharpeyes-bench-window";
    std::filesystem::create_directories(dir);
    const double seconds = static_cast<double>(state.range(0));
    std::ofstream(dir / "quit.txt") << "at " << seconds << " quit\n";
    RunOptions options;
    options.scriptPath = (dir / "quit.txt").string();
    options.dataDir = dir.string() + "/";
    ScreenCost still, animating;
    for (auto _ : state) {
        for (bool moving : {false, true}) {
            OneScreenApp app(moving);
            if (runApplication(app, options) != 0 || app.cost.seconds <= 0) {
                state.SkipWithError("no window (run under Xvfb with a DISPLAY)");
                return;
            }
            ScreenCost& sum = moving ? animating : still;
            sum.cpu += app.cost.cpu;
            sum.seconds += app.cost.seconds;
            sum.presented += app.cost.presented;
        }
    }
    double stillCpu = still.cpu / still.seconds, animatingCpu = animating.cpu / animating.seconds;
    state.counters["still_cpu_per_s"] = stillCpu;
    state.counters["animating_cpu_per_s"] = animatingCpu;
    state.counters["ratio"] = stillCpu > 0 ? animatingCpu / stillCpu : 0;
    state.counters["still_presented_per_s"] = static_cast<double>(still.presented) / still.seconds;
    state.counters["animating_presented_per_s"] = static_cast<double>(animating.presented) / animating.seconds;
}
BENCHMARK(BM_WindowStillVersusAnimating)->Arg(5)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
