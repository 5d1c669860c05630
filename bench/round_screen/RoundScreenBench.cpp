// The busiest round of the shipped content on the headless renderer: the
// widest board, every picture popping in, fire and dark clouds playing and
// gold sparkles flying. Measured as a whole frame and as its update alone,
// next to a plain scene of the same number of sprites (item pictures, each
// turning), which is the engine's own baseline for that many sprites.
// Run with SDL_VIDEODRIVER=dummy.

#include <benchmark/benchmark.h>

#include "GameBenchSetUp.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "View/FindCore/Effect/FindCoreEffect.h"
#include "View/FindCore/Effect/GoldParticleEffect.h"
#include "View/FindCore/FindLayer.h"
#include "View/FindCore/FindScene.h"
#include "View/FindCore/FindThingsNode.h"
#include "View/FindCore/FindThingsWorld.h"
#include "View/FindCore/FindPopIn.h"
#include "data/GuanKa.h"
#include "data/Item.h"
#include "engine/backend/Headless.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/core/Actions.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Renderer.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "player/UserData.h"
#include "round/NormalFind.h"

namespace {

void setUpOnce() {
    if (!benchsupport::setUpGameOnce("sharpeyes-bench-round-screen")) return;
    UserData* user = UserData::sharedUserData();
    for (const char* key : {"ONEFINDITEM", "TWOFINDITEM", "THRFINDITEM", "HASFIRSTDAOJUYINDAO", "HASFIRSTDAOJUYINDAO1",
                            "HASFIRSTDAOJUYINDAO2", "HASFIRSTDAOJUYINDAO5", "HASFIRSTDAOJUYINDAO6",
                            "HASFIRSTDAOJUYINDAO15"}) {
        user->setAttrValue(key, 1);
    }
}

// The level with the widest board (most pictures) outside the security belt.
std::string widestLevel() {
    GuanKa::init_from_db();
    std::string best;
    int most = -1;
    for (auto& [id, level] : GuanKa::dicGuanKa) {
        if (level->is_anjianmode() || level->is_Pk()) continue;
        if (level->wujiannumber > most) {
            most = level->wujiannumber;
            best = id;
        }
    }
    return best;
}

int countSprites(eng::Node* node) {
    int n = dynamic_cast<eng::Sprite*>(node) && node->isVisible() ? 1 : 0;
    for (eng::Node* child : node->getChildren()) n += countSprites(child);
    return n;
}

struct BusyRound {
    // `packing` off: every picture in a texture of its own, as before the
    // texture cache packed them.
    explicit BusyRound(bool packing = true) {
        setUpOnce();
        eng::Director::getInstance()->reset();
        backend = std::make_unique<eng::HeadlessBackend>(800, 480);
        backend->renderer()->setPacking(packing);
        srand48(20261223);
        levelId = widestLevel();
        scene = FindScene::sceneForLevel(levelId);
        eng::Director::getInstance()->runWithScene(scene);
        backend->runFor(7);  // the hint is over, the round runs
        for (eng::Node* child : scene->getChildren()) {
            if (auto* found = dynamic_cast<FindLayer*>(child)) layer = found;
        }
        FindCoreEffect* effects = layer->getEffects();
        effects->addFire(0);
        effects->addCloud(0);
        for (int i = 0; i < 4; ++i) {
            GoldParticleEffect* sparkles = GoldParticleEffect::create();
            sparkles->setPosition(100.0f + 150 * i, 100);
            sparkles->runAction(eng::RepeatForever::create(eng::Sequence::create(
                eng::MoveBy::create(0.5f, eng::Vec2(0, 250)), eng::MoveBy::create(0.5f, eng::Vec2(0, -250)), nullptr)));
            layer->addChild(sparkles, 200);
        }
        popIn();
        backend->step(2);
        sprites = countSprites(scene);
    }
    ~BusyRound() {
        eng::Director::getInstance()->reset();
        backend.reset();
    }
    // Every picture of the board starts its pop-in again.
    void popIn() {
        for (eng::Ref* r : *layer->getWorld()->getThingsArr()) {
            auto* view = static_cast<FindThingsNode*>(r);
            view->stopAllActions();
            view->setScale(0);
            view->runAction(createPopInAction(0));
        }
    }
    std::unique_ptr<eng::HeadlessBackend> backend;
    std::string levelId;
    FindScene* scene = nullptr;
    FindLayer* layer = nullptr;
    int sprites = 0;
};

// As many turning item pictures in a plain scene.
struct PlainSprites {
    explicit PlainSprites(int count) {
        setUpOnce();
        eng::Director::getInstance()->reset();
        backend = std::make_unique<eng::HeadlessBackend>(800, 480);
        eng::Scene* scene = eng::Scene::create();
        Item::init_items__();
        std::vector<std::string> pictures;
        for (auto& [id, item] : Item::allItems) pictures.push_back(item->getFilePath());
        for (int i = 0; i < count; ++i) {
            eng::Sprite* s = eng::Sprite::create(pictures[static_cast<std::size_t>(i) % pictures.size()]);
            if (!s) continue;
            s->setPosition(static_cast<float>((i * 37) % 800), static_cast<float>((i * 53) % 480));
            s->runAction(eng::RepeatForever::create(eng::RotateBy::create(4, 360)));
            scene->addChild(s);
        }
        eng::Director::getInstance()->runWithScene(scene);
        backend->step(2);
    }
    ~PlainSprites() {
        eng::Director::getInstance()->reset();
        backend.reset();
    }
    std::unique_ptr<eng::HeadlessBackend> backend;
};

void BM_BusyRoundFrame(benchmark::State& state) {
    BusyRound round;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 60 == 0) round.popIn();
        round.backend->step(1);
    }
    state.counters["sprites"] = round.sprites;
    state.counters["pictures"] = static_cast<double>(round.layer->getWorld()->getThingsArr()->count());
}
BENCHMARK(BM_BusyRoundFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BusyRoundUpdate(benchmark::State& state) {
    BusyRound round;
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 60 == 0) round.popIn();
        scheduler->update(1.0f / 60);
    }
    state.counters["sprites"] = round.sprites;
}
BENCHMARK(BM_BusyRoundUpdate)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_PlainSpritesFrame(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    if (count == 0) {
        BusyRound round;
        count = round.sprites;
    }
    PlainSprites plain(count);
    for (auto _ : state) plain.backend->step(1);
    state.counters["sprites"] = count;
}
// 0: as many as the busy round draws.
BENCHMARK(BM_PlainSpritesFrame)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Draw calls of a frame of the busy round mid-round, with the pictures
// packed (argument 1, as the game runs) and each in a texture of its own
// (argument 0); the frame times of the two side by side.
void BM_BusyRoundDrawCalls(benchmark::State& state) {
    BusyRound round(state.range(0) != 0);
    eng::Renderer* renderer = round.backend->renderer();
    int frame = 0;
    double drawCalls = 0, texturesDrawn = 0;
    for (auto _ : state) {
        if (++frame % 60 == 0) round.popIn();
        round.backend->step(1);
        drawCalls += renderer->lastFrameStats().drawCalls;
        texturesDrawn += renderer->lastFrameStats().texturesDrawn;
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = drawCalls / n;
    state.counters["textures_drawn"] = texturesDrawn / n;
    state.counters["sprites"] = renderer->lastFrameStats().sprites;
    state.counters["texture_MiB"] = static_cast<double>(renderer->textureMemory().bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BusyRoundDrawCalls)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A whole frame of the busy round (update, drawing, sending) against the
// same triangles drawn raw in one SDL_RenderGeometry call from one texture
// (the pictures' page; triangles of other textures sample as large an area
// of it as their own texture), frame by frame in the same run.
void BM_BusyRoundVersusRaw(benchmark::State& state) {
    BusyRound round;
    auto* sdl = static_cast<eng::SdlRenderer*>(round.backend->renderer());
    eng::Texture2D* picture = nullptr;
    for (eng::Ref* r : *round.layer->getWorld()->getThingsArr()) {
        for (eng::Node* child : static_cast<eng::Node*>(r)->getChildren()) {
            if (auto* s = dynamic_cast<eng::Sprite*>(child); s && s->getTexture()) picture = s->getTexture();
        }
        if (picture) break;
    }
    SDL_Texture* sheet = picture ? sdl->sdlTexture(picture->gpu()) : nullptr;
    if (!sheet) {
        state.SkipWithError("no picture page to draw from");
        return;
    }
    std::vector<eng::DeviceVertex> vertices;
    std::vector<int> indices;
    double roundTime = 0, rawTime = 0;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 60 == 0) round.popIn();
        sdl->invalidate();  // the raw drawing below went past the renderer
        auto a = std::chrono::steady_clock::now();
        round.backend->step(1);
        auto b = std::chrono::steady_clock::now();
        sdl->copyLastFrame(*picture->gpu()->device(), vertices, indices);
        auto c = std::chrono::steady_clock::now();
        SDL_SetRenderDrawColor(sdl->sdl(), 0, 0, 0, 255);
        SDL_RenderClear(sdl->sdl());
        // Plain alpha blending, as the pictures draw (the page keeps the
        // blend mode of its last batch, which may be another one).
        SDL_SetTextureBlendMode(sheet, SDL_BLENDMODE_BLEND);
        eng::SdlRenderer::drawBatch(sdl->sdl(), sheet, vertices, indices);
        auto d = std::chrono::steady_clock::now();
        roundTime += std::chrono::duration<double>(b - a).count();
        rawTime += std::chrono::duration<double>(d - c).count();
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["round_ms"] = roundTime / n * 1000;
    state.counters["raw_ms"] = rawTime / n * 1000;
    state.counters["ratio"] = rawTime > 0 ? roundTime / rawTime : 0;
    state.counters["triangles"] = static_cast<double>(indices.size() / 3);
}
BENCHMARK(BM_BusyRoundVersusRaw)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// A finger dragging the busy board to and fro (the touch road moves board
// and effects, every picture jiggles) against frames of the same board left
// alone, alternately in the same run: `ratio` is the dragged frame's time
// over the still one's.
void BM_BusyRoundDragVersusStill(benchmark::State& state) {
    BusyRound round;
    const eng::Vec2 start(400, 250);
    double dragTime = 0, stillTime = 0;
    int frame = 0;
    bool down = false;
    for (auto _ : state) {
        ++frame;
        bool dragging = (frame / 30) % 2 == 0;  // half a second each way
        auto a = std::chrono::steady_clock::now();
        if (dragging) {
            if (!down) round.backend->touchDown(7, start);
            down = true;
            float dx = static_cast<float>((frame % 30) * 4 - 60);
            round.backend->touchMove(7, eng::Vec2(start.x + dx, start.y));
        } else if (down) {
            round.backend->touchUp(7, start);
            down = false;
        }
        round.backend->step(1);
        auto b = std::chrono::steady_clock::now();
        (dragging ? dragTime : stillTime) += std::chrono::duration<double>(b - a).count();
    }
    if (down) round.backend->touchUp(7, start);
    double half = static_cast<double>(state.iterations()) / 2;
    state.counters["drag_ms"] = dragTime * 1000 / half;
    state.counters["still_ms"] = stillTime * 1000 / half;
    state.counters["ratio"] = stillTime > 0 ? dragTime / stillTime : 0;
}
BENCHMARK(BM_BusyRoundDragVersusStill)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
