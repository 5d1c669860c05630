// The loading screen and the loading scene: the sequential loader and its
// time-out, the tips, the touch wall, and where each load leads.

#include "SceneTestSupport.h"

#include "View/Battle/NetBattleLayer.h"
#include "View/Dialog/FaultEvaluationDialog.h"
#include "View/Dialog/PassEvaluationDialog.h"
#include "View/FindCore/FindScene.h"
#include "View/Scene/LoadingLayer.h"
#include "View/Scene/LoadingScene.h"
#include "View/Scene/MapAfterRound.h"
#include "data/Theme.h"
#include "engine/core/Layer.h"
#include "engine/core/TextureCache.h"
#include "round/NormalFind.h"

namespace {

using scenetest::SceneTest;

// Counts how often the loader's continuation runs.
class Continuation : public eng::Ref {
public:
    void done() { ++calls; }
    int calls = 0;
};

// A loader whose pictures only arrive when the test hands them over.
class HeldLoadingLayer : public LoadingLayer {
public:
    // The layer is autoreleased, so a test has to add it to a scene to keep it.
    static HeldLoadingLayer* create() {
        auto* layer = new HeldLoadingLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    // Plays the arrival of the oldest picture asked for. With "a.png" waiting, it leaves the list,
    // the loader's callback runs, and the loader may add "b.png" in the same call. At least one
    // request must be waiting, as there is otherwise no first element to erase.
    void deliver() {
        asked.erase(asked.begin());
        loadingCallBack(nullptr);
    }
    // Holds the requests still unanswered, not a history: deliver() takes them out again.
    std::vector<std::string> asked;

protected:
    // Notes the path and loads nothing, so the loader moves on only through deliver() or its own
    // time-out.
    void requestPicture(const std::string& path) override { asked.push_back(path); }
};

class LoadingTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        scene = eng::Scene::create();
        runScene(scene);
        // The fixture keeps this reference through the whole test, so `calls` can still be read
        // after the loader is done. TearDown gives it back.
        continuation = new Continuation();
    }
    void TearDown() override {
        continuation->release();
        SceneTest::TearDown();
    }
    HeldLoadingLayer* heldLayer() {
        HeldLoadingLayer* layer = HeldLoadingLayer::create();
        scene->addChild(layer, 100);
        backend->step(1);
        return layer;
    }
    eng::Scene* scene = nullptr;
    Continuation* continuation = nullptr;
};

TEST_F(LoadingTest, PicturesLoadInOrderOneAtATimeAndTheContinuationRunsOnce) {
    HeldLoadingLayer* layer = heldLayer();
    layer->begLoadWithVector({"a.png", "b.png", "c.png"}, continuation, callfunc_selector(Continuation::done));
    // With three pictures given, a single entry shows that the next request waits for the answer
    // to this one.
    ASSERT_EQ(layer->asked, std::vector<std::string>{"a.png"}) << "one request at a time";
    layer->deliver();
    ASSERT_EQ(layer->asked, std::vector<std::string>{"b.png"});
    layer->deliver();
    layer->deliver();
    EXPECT_EQ(layer->getLoaded(), 3);
    EXPECT_EQ(continuation->calls, 1);
    // The time-out later finds nothing waiting: no second continuation.
    seconds(21);
    EXPECT_EQ(continuation->calls, 1);
}

TEST_F(LoadingTest, APictureThatNeverLoadsIsGivenUpAfterTwentySeconds) {
    HeldLoadingLayer* layer = heldLayer();
    layer->begLoadWithVector({"never.png", "b.png"}, continuation, callfunc_selector(Continuation::done));
    // 19.5 s and then one second more put the checks half a second before and after the limit of
    // twenty.
    seconds(19.5);
    EXPECT_EQ(continuation->calls, 0);
    seconds(1);
    EXPECT_EQ(continuation->calls, 1);
    EXPECT_TRUE(layer->isFinished());
    // The late picture and any pass begun after the time-out: the game goes
    // on at once and only once per pass.
    layer->deliver();
    EXPECT_EQ(continuation->calls, 1);
    // A pass begun after the time-out completes inside this call: the count goes from 1 to 2
    // without a frame stepped.
    layer->begLoadWithVector({"c.png"}, continuation, callfunc_selector(Continuation::done));
    EXPECT_EQ(continuation->calls, 2);
    // deliver() took out "never.png", and neither "b.png" nor "c.png" was ever requested.
    EXPECT_TRUE(layer->asked.empty()) << "nothing more is asked for";
}

TEST_F(LoadingTest, AnEmptyListStartsNothing) {
    HeldLoadingLayer* layer = heldLayer();
    // The continuation does not run for an empty list, so a caller that waits for it has to pass
    // at least one picture.
    layer->begLoadWithVector({}, continuation, callfunc_selector(Continuation::done));
    EXPECT_TRUE(layer->asked.empty());
    EXPECT_EQ(continuation->calls, 0);
}

TEST_F(LoadingTest, RealPicturesArriveInTheTextureCache) {
    LoadingLayer* layer = LoadingLayer::create();
    scene->addChild(layer, 100);
    const std::vector<std::string> files = {"loadingyuan.png", "logo3.png", "no/such/picture.png"};
    layer->begLoadWithVector(files, continuation, callfunc_selector(Continuation::done));
    // Loading takes a number of frames that the test does not fix; it stops at the first call of
    // the continuation and gives up after 60 frames.
    for (int frame = 0; frame < 60 && continuation->calls == 0; ++frame) backend->step(1);
    EXPECT_EQ(continuation->calls, 1) << "a picture that cannot be read does not stop the rest";
    EXPECT_NE(eng::TextureCache::getInstance().textureForKey("logo3.png"), nullptr);
}

TEST_F(LoadingTest, TheFirstEverTipIsZeroAndLaterOnesOneToTwenty) {
    // Each test has a fresh player record, so this is the first tip that the player ever gets. The
    // call also sets the mark checked at the end.
    EXPECT_EQ(LoadingLayer::chooseTipNumber(), 0);
    // Both start outside the possible range, so the first draw replaces them.
    int lowest = 99, highest = -1;
    // If the twenty numbers are equally likely, 400 draws miss a given one with a chance of 0.95
    // to the power 400, about one in a billion. Both ends can therefore be expected exactly.
    for (int i = 0; i < 400; ++i) {
        int n = LoadingLayer::chooseTipNumber();
        lowest = std::min(lowest, n);
        highest = std::max(highest, n);
    }
    EXPECT_EQ(lowest, 1);
    EXPECT_EQ(highest, 20);
    EXPECT_EQ(UserData::sharedUserData()->getAttrValue("first_tishi_content"), 1);
}

// Everything under the loading screen, menus included, is out of reach.
class Toucher : public eng::Layer {
public:
    // Returning true claims the touch; the count shows whether it got this far at all.
    bool touchBegan(eng::Touch*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

TEST_F(LoadingTest, TheLoadingScreenSwallowsEveryTouch) {
    auto* under = new Toucher();
    under->init();
    under->autorelease();
    under->setTouchPriority(-1999);
    under->setTouchEnabled(true);
    scene->addChild(under);
    backend->step(1);
    backend->tap(eng::Vec2(400, 240));
    // Proves that the lower layer does hear touches. Without this, the unchanged count at the end
    // would say nothing about the loading screen.
    ASSERT_EQ(under->touches, 1);
    scene->addChild(LoadingLayer::create(), 100);
    backend->step(1);
    backend->tap(eng::Vec2(400, 240));
    // A second point far from the middle, so that a wall covering just the centre would not pass.
    backend->tap(eng::Vec2(10, 470));
    EXPECT_EQ(under->touches, 1);
}

TEST_F(LoadingTest, ARoundLoadsInTwoPassesAndBecomesTheRoundScreen) {
    UserData::sharedUserData()->setAttrValue("isShowAppleGuide", 1);
    Config::selectedGuankaId = "102";
    GuanKa* level = GuanKa::getone("102");
    ASSERT_NE(level, nullptr);
    LoadingScene* loading = LoadingScene::create();
    loading->initFindScene("102", false, new NormalFind(level, 800));
    eng::Director::getInstance()->replaceScene(loading);
    backend->step(2);
    EXPECT_EQ(running(), loading);
    bool sawSecondPass = false;
    for (int frame = 0; frame < 600 && !dynamic_cast<FindScene*>(running()); ++frame) {
        backend->step(1);
        // Looked at after each frame and remembered, because one look after the loop would not
        // show that the flag was set on the way.
        sawSecondPass = sawSecondPass || g_isLoadOver;
    }
    EXPECT_TRUE(sawSecondPass);
    ASSERT_NE(dynamic_cast<FindScene*>(running()), nullptr);
    EXPECT_EQ(sent("findScene"), 1);
}

TEST_F(LoadingTest, ABattleRoundLoadsItsPicturesAndBecomesTheRoundScreenInBattleMode) {
    GuanKa* pk = GuanKa::getpk();
    ASSERT_NE(pk, nullptr);
    auto* round = new NormalFind(pk, 800);
    LoadingScene* loading = LoadingScene::create();
    loading->initNetBattleScene(pk->id, round);
    eng::Director::getInstance()->replaceScene(loading);
    int frames = 0;
    // The counter lives outside the loop because the number of frames is itself checked below.
    for (; frames < 600 && !dynamic_cast<FindScene*>(running()); ++frames) backend->step(1);
    ASSERT_NE(dynamic_cast<FindScene*>(running()), nullptr);
    // One picture a frame after the 0.1 s start: the board's pictures (dozens) came first.
    EXPECT_GT(frames, 30);
    bool battleLayer = false;
    // Looks at the round scene's direct children; one battle layer among them is enough.
    for (eng::Node* child : running()->getChildren()) battleLayer = battleLayer || dynamic_cast<NetBattleLayer*>(child);
    EXPECT_TRUE(battleLayer) << "handed on in battle mode";
}

TEST_F(LoadingTest, TheRoundsEffectPicturesFollowTheFirstLevelAndTheGirls) {
    // The girls are drawn at random, so the match between index and picture is tried twenty times.
    for (int i = 0; i < 20; ++i) {
        std::vector<std::string> first = LoadingScene::roundEffectPictures("101");
        EXPECT_EQ(first.front(), "sbResources/diyiguantexiao/diyiguantexiao.png");
        std::vector<std::string> other = LoadingScene::roundEffectPictures("205");
        ASSERT_EQ(other.size(), 6u);
        EXPECT_EQ(other[0], "sbResources/atomicBomb/yuanzidan.png");
        // The drawn girls are the ones whose pictures load.
        const int p = PassEvaluationDialog::num, f = FaultEvaluationDialog::num;
        ASSERT_GE(p, 0);
        ASSERT_LT(p, static_cast<int>(PassEvaluationDialog::getGirlVector().size()));
        ASSERT_GE(f, 0);
        ASSERT_LT(f, static_cast<int>(FaultEvaluationDialog::getGirlVector().size()));
        const char* pass = (p == 0 || p == 3) ? "sisterScissorhands" : (p == 1 || p == 4) ? "jiejiedese" : "sisterVictory";
        EXPECT_NE(other[4].find(pass), std::string::npos) << p;
        EXPECT_NE(other[5].find((f == 0 || f == 2) ? "jiejieku" : "jiejielei"), std::string::npos) << f;
    }
}

TEST_F(LoadingTest, TheMapLoadTakesTheCurrentLevelForAThemeIdAndPreloadsTheThemeAboutToOpen) {
    UserData* user = UserData::sharedUserData();
    Config::selectedGuankaId = "3";
    // Has a side effect: the selection "3" is replaced by the level the player stands on.
    std::vector<std::string> plain = LoadingScene::mapPictures();
    EXPECT_EQ(Config::selectedGuankaId, user->getAtId());
    // The gate picture closes the list, so no item pictures follow it. That makes this list a
    // usable base for the sum below.
    EXPECT_EQ(plain.back(), "sbResources/gateOpen/gateOpen.png");

    // The last level of a theme: the next theme's pictures come along.
    std::string last;
    // Searches the shipped levels instead of naming one: visible, with a next level whose theme
    // number is higher. The themes are compared as numbers, because as text "10" would come before
    // "9".
    for (const auto& [id, level] : GuanKa::dicGuanKa) {
        GuanKa* next = GuanKa::getone(level->nextid);
        if (!level->is_hidden() && next && std::atoi(next->theme.c_str()) > std::atoi(level->theme.c_str())) {
            last = id;
            break;
        }
    }
    ASSERT_FALSE(last.empty());
    Config::selectedGuankaId = last;
    std::vector<std::string> ahead = LoadingScene::mapPictures();
    const std::string nextTheme = GuanKa::getone(GuanKa::getone(last)->nextid)->theme;
    // At most twenty items come along: a theme of 35 adds 20, a theme of 12 adds 12.
    const std::size_t items = std::min<std::size_t>(20, Item::get_Theme_Items(nextTheme).size());
    ASSERT_GT(items, 0u);
    EXPECT_EQ(ahead.size(), plain.size() + items);
    // A result of 0 from rfind with start 0 means that the path begins with "Item/".
    EXPECT_EQ(ahead.back().rfind("Item/", 0), 0u) << ahead.back();
}

}  // namespace
