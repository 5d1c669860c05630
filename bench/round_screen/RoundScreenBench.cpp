// The busiest round of the shipped content on the headless renderer: the
// widest board, every picture popping in, fire and dark clouds playing and
// gold sparkles flying. Measured as a whole frame and as its update alone,
// next to a plain scene of the same number of sprites (item pictures, each
// turning), which is the engine's own baseline for that many sprites.
// Run with SDL_VIDEODRIVER=dummy.

#include <benchmark/benchmark.h>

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
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/core/Actions.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Sprite.h"
#include "player/UserData.h"
#include "round/NormalFind.h"

namespace {

void setUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::setLogSink([](const std::string&) {});
    std::string dir = (std::filesystem::temp_directory_path() / "sharpeyes-bench-round-screen").string();
    std::filesystem::create_directories(dir);
    eng::FileUtils::getInstance().setWritablePath(dir + "/");
    eng::Settings::getInstance().open(dir + "/settings.sqlite");
    eng::FileUtils::getInstance().setContentRoot(SHARPEYES_CONTENT_DIR);
    eng::AudioEngine::install(std::make_unique<eng::RecordingAudioEngine>());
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
    BusyRound() {
        setUpOnce();
        eng::Director::getInstance()->reset();
        backend = std::make_unique<eng::HeadlessBackend>(800, 480);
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

}  // namespace

BENCHMARK_MAIN();
