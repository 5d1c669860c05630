// The whole chain as a new player meets it, with the finger: logo, start
// menu, start, loading, the intro video, the map, the first station, its
// entry dialog, loading, the tutorial over level 101, the round won, the pass
// dialog's next, loading, the map with the figure walking on to 102 and the
// next entry dialog asked for; the analytics texts in order.

#include "SceneTestSupport.h"

#include <cstdlib>

#include "View/Dialog/ExtMenuItemImage.h"
#include "View/Dialog/PassEvaluationDialog.h"
#include "View/Dialog/TaskMissionDialog.h"
#include "View/FindCore/FindLayer.h"
#include "View/FindCore/FindScene.h"
#include "View/FindCore/FindThingsNode.h"
#include "View/FindCore/FindThingsWorld.h"
#include "View/Map/MapBackGroundLayer.h"
#include "View/Map/MapBackGroundScene.h"
#include "View/Map/MapGuideScene.h"
#include "View/Map/MapGuideTalkView.h"
#include "View/Map/MapBackGuankaMissions.h"
#include "View/Scene/LoadingScene.h"
#include "View/Scene/OldGuideLayer.h"
#include "View/Scene/StartMenuScene/StartMenuScene.h"
#include "View/Scene/VideoScene.h"
#include "app/HelloWorld.h"
#include "engine/base/Array.h"
#include "engine/core/Sprite.h"
#include "round/NormalFind.h"

namespace {

using scenetest::SceneTest;

template <typename T>
T* findIn(eng::Node* node) {
    if (!node) return nullptr;
    if (auto* hit = dynamic_cast<T*>(node)) return hit;
    for (eng::Node* child : node->getChildren())
        if (T* hit = findIn<T>(child)) return hit;
    return nullptr;
}

eng::Vec2 centreOf(const eng::Node* node) {
    const eng::Size s = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
}

class EndToEndTest : public SceneTest {
protected:
    // Frames until `done` holds, at most `limit` seconds; false if it never did.
    template <typename Done>
    bool waitFor(Done done, double limit) {
        for (int frame = 0; frame < limit * 60; ++frame) {
            if (done()) return true;
            backend->step(1);
        }
        return done();
    }
    // The entry dialog of a level is on screen.
    bool entryDialogShownFor(const std::string& levelId) {
        return onScreen<TaskMissionDialog>() && Config::selectedGuankaId == levelId;
    }
    // With SHARPEYES_SHOT_DIR set, a PNG of this moment goes there (to look at).
    void shot(const std::string& name) {
        const char* folder = std::getenv("SHARPEYES_SHOT_DIR");
        if (!folder) return;
        std::string error;
        EXPECT_TRUE(backend->screenshot(std::string(folder) + "/" + name + ".png", error)) << error;
    }
    template <typename T>
    T* onScreen() {
        return findIn<T>(running());
    }

    // Where a finger can tap a target picture without another picture on top.
    static bool tapPointFor(FindLayer* layer, FindThingsNode* target, eng::Vec2& out) {
        eng::Sprite* sprite = target->getSprite();
        if (!sprite || !target->isVisible()) return false;
        const eng::Size& size = sprite->getContentSize();
        for (int gy = 1; gy < 6; ++gy) {
            for (int gx = 1; gx < 6; ++gx) {
                eng::Vec2 point = sprite->convertToWorldSpace(
                    eng::Vec2(size.width * static_cast<float>(gx) / 6, size.height * static_cast<float>(gy) / 6));
                if (point.x < 5 || point.x > 795 || point.y < 90 || point.y > 400) continue;
                for (eng::Ref* r : *layer->getWorld()->getThingsArr()) {
                    auto* view = static_cast<FindThingsNode*>(r);
                    if (!view->isVisible() || !view->hitTestPoint(point)) continue;
                    if (view == target && !layer->boardPointHidden(point)) {
                        out = point;
                        return true;
                    }
                    break;
                }
            }
        }
        return false;
    }

    // Taps what the round asks for until it is won.
    void winTheRound(FindLayer* layer) {
        NormalFind* round = layer->getRound();
        for (int taps = 0; taps < 80 && round->foundCount < round->guanka->targettotal; ++taps) {
            eng::Vec2 point;
            bool found = false;
            for (eng::Ref* r : *layer->getWorld()->getThingsArr()) {
                auto* view = static_cast<FindThingsNode*>(r);
                FindNode* node = view->get_FindNode();
                if (node && node->alive && node->item && round->is_Target(node->item) && tapPointFor(layer, view, point)) {
                    found = true;
                    break;
                }
            }
            if (!found) {
                seconds(0.5);  // a hint or an effect over the board: wait as a player would
                continue;
            }
            backend->tap(point);
            seconds(1.2);
        }
        ASSERT_EQ(round->foundCount, round->guanka->targettotal);
    }
};

TEST_F(EndToEndTest, ANewPlayerGoesFromLaunchThroughTheFirstLevelAndBackToTheMap) {
    // The same boards and the same reward draw whatever ran before in this
    // process (a level's random gift would open the reward dialog first).
    srand48(20261224);
    runScene(HelloWorld::scene());
    ASSERT_TRUE(waitFor([this] { return dynamic_cast<StartMenuScene*>(running()) != nullptr; }, 6));
    seconds(0.6);  // the white fade
    shot("e2e-01-menu");
    backend->tap(eng::Vec2(280, 134));
    ASSERT_TRUE(waitFor([this] { return !videos.empty(); }, 3)) << "the intro asks for its video";
    Java_com_tavor_org_KIVU_videoPlayerOver();

    ASSERT_TRUE(waitFor([this] { return dynamic_cast<MapBackGroundScene*>(running()) != nullptr; }, 2));
    auto* map = static_cast<MapBackGroundScene*>(running());
    seconds(1.5);
    shot("e2e-02-map");
    // A new player's first visit opens on the book page: a tap on its left
    // half turns it, then the map zooms on the first level.
    MapGuideScene* guide = nullptr;
    for (eng::Node* child : map->getChildren())
        if (auto* g = dynamic_cast<MapGuideScene*>(child)) guide = g;
    ASSERT_NE(guide, nullptr) << "the first visit shows the book page";
    backend->tap(eng::Vec2(200, 240));
    ASSERT_TRUE(waitFor([map] {
        for (eng::Node* child : map->getChildren())
            if (dynamic_cast<MapGuideScene*>(child)) return false;
        return true;
    }, 12)) << "the page turns and the guide leaves";
    seconds(2);
    shot("e2e-02b-map-after-guide");
    MapBackGuankaMissions* first = map->getLayer()->getMissionById("101");
    ASSERT_NE(first, nullptr);
    backend->tap(centreOf(first));
    ASSERT_TRUE(waitFor([this] { return entryDialogShownFor("101"); }, 2)) << "the map opens the entry dialog";
    seconds(1.5);
    shot("e2e-03-entry");
    backend->tap(centreOf(onScreen<TaskMissionDialog>()->getComponent()->getOkButton()));

    ASSERT_TRUE(waitFor([this] { return dynamic_cast<LoadingScene*>(running()) != nullptr; }, 1));
    backend->step(1);
    shot("e2e-04-loading");
    ASSERT_TRUE(waitFor([this] { return dynamic_cast<FindScene*>(running()) != nullptr; }, 20));
    FindLayer* round = onScreen<FindLayer>();
    ASSERT_NE(round, nullptr);
    ASSERT_NE(onScreen<OldGuideLayer>(), nullptr) << "the first play of 101 has the tutorial";
    seconds(4.5);
    shot("e2e-05-tutorial");
    backend->tap(OldGuideLayer::APPLE_POSITION);
    ASSERT_TRUE(waitFor([round] { return round->getWorld() != nullptr; }, 10)) << "the round begins after the apple";
    seconds(6);  // the targets' hint
    shot("e2e-06-round");
    winTheRound(round);

    ASSERT_TRUE(waitFor([this] {
        PassEvaluationDialog* pass = onScreen<PassEvaluationDialog>();
        return pass && pass->getNextButton() && pass->getNextButton()->isVisible();
    }, 15)) << "the pass dialog and its next button";
    seconds(0.5);
    shot("e2e-07-pass");
    backend->tap(centreOf(onScreen<PassEvaluationDialog>()->getNextButton()));
    ASSERT_TRUE(waitFor([this] { return dynamic_cast<LoadingScene*>(running()) != nullptr; }, 2));
    ASSERT_TRUE(waitFor([this] { return dynamic_cast<MapBackGroundScene*>(running()) != nullptr; }, 20));
    EXPECT_EQ(logged("then bigMapShowStar for level 101"), 1);
    seconds(0.8);
    shot("e2e-08-map-stars");

    // The stars, the walk to 102 and its entry dialog.
    ASSERT_TRUE(waitFor([] { return UserData::sharedUserData()->getAtId() == "102"; }, 8)) << "the figure walks on";
    shot("e2e-09-walked");
    EXPECT_TRUE(UserData::sharedUserData()->isPassed("101"));
    EXPECT_GE(UserData::sharedUserData()->getGuankaStar("101"), 1);
    // On arrival the guide talks, a line a tap; the last tap opens the next entry dialog.
    auto talk = [this] {
        auto* backOnMap = dynamic_cast<MapBackGroundScene*>(running());
        if (backOnMap)
            for (eng::Node* child : backOnMap->getLayer()->getChildren())
                if (auto* t = dynamic_cast<MapGuideTalkView*>(child)) return t;
        return static_cast<MapGuideTalkView*>(nullptr);
    };
    ASSERT_TRUE(waitFor([&] { return talk() != nullptr; }, 8)) << "the guide talks on arrival at 102";
    shot("e2e-10-talk");
    for (int taps = 0; taps < 6 && talk(); ++taps) {
        backend->tap(eng::Vec2(400, 240));
        seconds(0.6);
    }
    EXPECT_EQ(talk(), nullptr) << "two lines, two taps";
    ASSERT_TRUE(waitFor([this] { return entryDialogShownFor("102"); }, 8)) << "the next entry dialog";
    shot("e2e-11-entry-102");

    // The analytics texts, in this order (others may come between them).
    const std::vector<std::string> order = {"startScene",   "do_play,",          "bigmap",
                                            "start_queding_guanka,mission_id:101,", "findScene",
                                            "start_guanka,mission_id:101,",         "guanka1_pingguo,",
                                            "tongguan_renshu,mission_id:101,",      "bigmap"};
    std::size_t at = 0;
    for (const std::string& text : analytics) {
        if (at < order.size() && text.rfind(order[at], 0) == 0) ++at;
    }
    EXPECT_EQ(at, order.size()) << "stopped before \"" << (at < order.size() ? order[at] : "") << "\"";
}

}  // namespace
