#pragma once
// Shared set-up of the round-screen tests: the shipped content with empty
// scene files in front of it (the tests judge the round's rules, not the
// animations), a player record in a temp folder, the headless engine, and
// helpers that lay out a board by hand and play it with the finger.

#include <gtest/gtest.h>

#include "GameStorage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "View/FindCore/FindLayer.h"
#include "View/FindCore/FindScene.h"
#include "View/FindCore/FindSceneTopView.h"
#include "View/FindCore/FindThingsNode.h"
#include "View/FindCore/FindThingsWorld.h"
#include "data/Config.h"
#include "data/GuanKa.h"
#include "data/Item.h"
#include "engine/backend/Headless.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/Director.h"
#include "player/UserData.h"
#include "round/NormalFind.h"

// Every scene file the round screen and its effects play.
inline const std::vector<std::string>& roundSceneFiles() {
    static const std::vector<std::string> files = {
        "Scenebook/findSomething.sbi", "Scenebook/lianji.sbi", "Scenebook/shaobaanniu.sbi", "Scenebook/broom.sbi",
        "Scenebook/smoke.sbi", "Scenebook/Effect/eye/sharpEyes.sbi", "Scenebook/Effect/leifeng/leifeng.sbi",
        "Scenebook/Effect/gold/goldCoins2.sbi", "Scenebook/Effect/TimeFly/timeMachine.sbi",
        "Scenebook/Effect/pageTurningxingxing.sbi", "Scenebook/Effect/fire/flameEffects.sbi",
        "Scenebook/Effect/U235/atomicBomb.sbi", "Scenebook/Effect/universal/universalGlue.sbi",
        "Scenebook/Effect/huanggua/cucumber.sbi", "Scenebook/Effect/jiecao/jiecao.sbi",
        "Scenebook/darkClouds.sbi", "Scenebook/darkClouds2.sbi", "Scenebook/MapGuide/hands.sbi",
        "Scenebook/mapEffects/dianzhui/huaban.sbi", "Scenebook/mapEffects/dianzhui/xiaYu.sbi",
        "Scenebook/mapEffects/dianzhui/haidishijie.sbi", "Scenebook/mapEffects/dianzhui/xiaxue.sbi",
        "Scenebook/mapEffects/dianzhui/fengsha_youxi.sbi", "Scenebook/mapEffects/dianzhui/fengsha_yezi_0.sbi",
        "Scenebook/mapEffects/dianzhui/fengsha_yezi_1.sbi", "Scenebook/mapEffects/dianzhui/fengsha_fengsha0.sbi",
        "Scenebook/mapEffects/dianzhui/fengsha_fengsha1.sbi"};
    return files;
}

class RoundScreenEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        eng::setLogSink([](const std::string&) {});
        storage_.open(SHARPEYES_CONTENT_DIR, {"stubs"});
        for (const std::string& file : roundSceneFiles()) {
            std::filesystem::path path = std::filesystem::path(storage_.dir()) / "stubs" / file;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << R"({"version": 1, "root": {"type": "node"}})";
        }
        eng::AudioEngine::install(std::make_unique<eng::RecordingAudioEngine>());
        GuanKa::init_from_db();
        Item::init_items__();
    }
    void TearDown() override {
        eng::Director::getInstance()->reset();
        storage_.close();
    }

private:
    testsupport::GameStorage storage_;
};

// The random generator's seed at the start of every round-screen test.
constexpr long ROUND_TEST_SEED = 20261224;

// A round of a shipped level with a board the test lays out.
class RoundScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance()->reset();
        // Every test starts from the same dealer and the same pools, whatever
        // ran before it in this process: the item pools keep the themes a
        // round has merged into them.
        srand48(ROUND_TEST_SEED);
        Item::purge();
        Item::init_items__();
        backend = std::make_unique<eng::HeadlessBackend>(800, 480);
        UserData* user = UserData::sharedUserData();
        // No first-use guides and no item hints unless a test asks for them.
        for (const char* key : {"ONEFINDITEM", "TWOFINDITEM", "THRFINDITEM", "HASFIRSTDAOJUYINDAO",
                                "HASFIRSTDAOJUYINDAO1", "HASFIRSTDAOJUYINDAO2", "HASFIRSTDAOJUYINDAO5",
                                "HASFIRSTDAOJUYINDAO6", "HASFIRSTDAOJUYINDAO15", "isShowAppleGuide"}) {
            user->setAttrValue(key, 1);
        }
        user->setAttrValue(UserData::GOLD, 1000);
        UserData::is_atom = false;
        eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        eng::Director::getInstance()->reset();
        backend.reset();
        eng::setLogSink([](const std::string&) {});
        // Newest first, so a level set up twice in one test gets its shipped values back.
        for (auto it = savedGifts.rbegin(); it != savedGifts.rend(); ++it) it->first->randgift = it->second;
        for (auto it = savedConditions.rbegin(); it != savedConditions.rend(); ++it) it->first->conditions = it->second;
    }

    // The level's round with an empty board and no targets.
    NormalFind* makeRound(const std::string& levelId) {
        GuanKa* level = GuanKa::getone(levelId);
        EXPECT_NE(level, nullptr) << levelId;
        savedGifts.emplace_back(level, level->randgift);
        savedConditions.emplace_back(level, level->conditions);
        Config::selectedGuankaId = levelId;
        auto* round = new NormalFind(level, 800);
        round->nodes.clear();
        round->nodes[0];
        round->catyNodes.clear();
        round->numberNodes.clear();
        round->mustCatys.clear();
        round->finishedCatys.clear();
        round->newFindSlots.clear();
        round->revealedTargets.clear();
        round->get_Affect_FindNodes();
        for (FindingOne& slot : round->finding) slot = FindingOne{};
        round->nextNodeId = 0;
        return round;
    }

    FindNode& put(NormalFind& round, const std::string& itemId, int x, int y, int layer = 0) {
        Item* item = Item::getone(itemId);
        EXPECT_NE(item, nullptr) << itemId;
        FindNode node(layer, round.nextNodeId++, item);
        node.x = x;
        node.y = y;
        node.boxW = static_cast<int>(item->getW());
        node.boxH = static_cast<int>(item->getH());
        node.alive = true;
        FindNode& placed = round.nodes[layer].emplace(node.id, node).first->second;
        if (round.isNamedTargetMode()) round.on_birth_finditem__(&placed, false);
        return placed;
    }

    // Runs the round's scene and waits until the clock has started.
    FindLayer* start(NormalFind* round, double settle = 7.0) {
        FindScene* scene = FindScene::create();
        scene->initFindScene(Config::selectedGuankaId, false, round);
        eng::Director::getInstance()->runWithScene(scene);
        backend->runFor(settle);
        for (eng::Node* child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<FindLayer*>(child)) return layer;
        }
        ADD_FAILURE() << "no round controller";
        return nullptr;
    }

    // Where a board point shows on screen.
    eng::Vec2 onScreen(FindLayer* layer, const FindNode& node) const {
        FindThingsNode* view = layer->getWorld()->viewForId(node.id);
        return view->getParent()->convertToWorldSpace(view->getPosition());
    }

    void tap(const eng::Vec2& point) {
        backend->touchDown(1, point);
        backend->step();
        backend->touchUp(1, point);
        backend->step();
    }

    void drag(const eng::Vec2& from, float dx) {
        backend->touchDown(1, from);
        backend->step();
        backend->touchMove(1, eng::Vec2(from.x + dx, from.y));
        backend->step();
        backend->touchUp(1, eng::Vec2(from.x + dx, from.y));
        backend->step();
    }

    int linesStartingWith(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : logLines) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    std::size_t indexOfLine(const std::string& prefix) const {
        for (std::size_t i = 0; i < logLines.size(); ++i) {
            if (logLines[i].rfind(prefix, 0) == 0) return i;
        }
        return std::string::npos;
    }

    std::unique_ptr<eng::HeadlessBackend> backend;
    std::vector<std::string> logLines;
    std::vector<std::pair<GuanKa*, std::vector<Gift>>> savedGifts;
    std::vector<std::pair<GuanKa*, std::vector<FindCondition>>> savedConditions;
};
