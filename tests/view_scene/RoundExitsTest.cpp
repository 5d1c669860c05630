// Leaving a round: the result dialogs' exits go through the loading screen
// to the map (with the operation their flags ask for) or into a new round.

#include "SceneTestSupport.h"

#include <functional>

#include "View/Navigation.h"
#include "View/Dialog/FaultEvaluationDialog.h"
#include "View/Dialog/PassEvaluationDialog.h"
#include "View/FindCore/FindScene.h"
#include "View/Map/MapBackGroundScene.h"
#include "View/Scene/LoadingScene.h"
#include "View/Scene/MapAfterRound.h"

namespace {

using scenetest::SceneTest;

// Each test starts an exit on an empty scene, runs frames through the loading screen and checks
// where the player lands. The log tells which operation the map was given.
class RoundExitsTest : public SceneTest {
protected:
    // The base set-up comes first: runScene needs its backend. The empty scene is the parent for
    // the result dialogs.
    void SetUp() override {
        SceneTest::SetUp();
        scene = eng::Scene::create();
        runScene(scene);
    }
    // Frames until the loading screen has handed over (or the run ended).
    bool throughLoading() {
        // The result says only whether the loading screen was seen, not whether a target was
        // reached, so callers check the running scene as well. If the map or a round already ran
        // at the call, it would stop after one frame.
        bool sawLoading = false;
        for (int frame = 0; frame < 900; ++frame) {
            backend->step(1);
            // Noted before the test for the target, and kept once true, because the loading screen
            // is no longer running when the loop ends.
            sawLoading = sawLoading || dynamic_cast<LoadingScene*>(running()) != nullptr;
            if (dynamic_cast<FindScene*>(running()) || dynamic_cast<MapBackGroundScene*>(running())) break;
        }
        return sawLoading;
    }
    eng::Scene* scene = nullptr;
};

TEST_F(RoundExitsTest, TheMapsAfterRoundOperationFollowsTheFlagsAndTheLevel) {
    struct Case {
        const char* level;
        bool showNext, returning;
        MapAfterRound::Operation operation;
        bool littleMap;
        bool selectionToCurrent;  // a traffic stop: the map starts from where the player stands
    };
    // The flags choose the operation and the level chooses the map: 173 opens the little map even
    // with the plain operation. With both flags set, 101 shows its star on the big map and 173 on
    // the little one, while 150 leads to the traffic stop.
    const Case cases[] = {
        {"101", false, false, MapAfterRound::PLAIN, false, false},
        {"173", false, false, MapAfterRound::PLAIN, true, false},
        {"101", true, true, MapAfterRound::BIG_MAP_SHOW_STAR, false, false},
        {"173", true, true, MapAfterRound::LITTLE_MAP_SHOW_STAR, true, false},
        {"150", true, true, MapAfterRound::SHOW_TRAFFIC, false, true},  // the stop after it is one too
        {"151", true, true, MapAfterRound::BIG_MAP_SHOW_STAR, false, true},
        {"126", false, true, MapAfterRound::SHOW_CLOSE_HIDE_MISSION, false, false},
        {"101", false, true, MapAfterRound::BIG_MAP_SHOW_STAR_NO_NEXT_PANEL, false, false},
    };
    // Read once before the loop, as the level the selection must move to in the two traffic rows.
    const std::string current = UserData::sharedUserData()->getAtId();
    for (const Case& c : cases) {
        // Set anew for each row, since choose() both reads the selection and may change it: after
        // the rows for 150 and 151 it no longer holds the row's level.
        Config::selectedGuankaId = c.level;
        MapAfterRound after = MapAfterRound::choose(c.showNext, c.returning);
        EXPECT_EQ(after.operation, c.operation) << c.level << " " << c.showNext << c.returning;
        EXPECT_EQ(after.littleMap, c.littleMap) << c.level;
        EXPECT_EQ(Config::selectedGuankaId, c.selectionToCurrent ? current : std::string(c.level)) << c.level;
    }
}

TEST_F(RoundExitsTest, AWonHiddenLevelIsLockedAgainOnTheWayBack) {
    GuanKa* hidden = GuanKa::getone("126");
    ASSERT_NE(hidden, nullptr);
    // Unlocked by hand, so that the lock found at the end must come from the way back.
    hidden->unlock();
    Config::selectedGuankaId = "126";
    // The same flags as the table's row for 126, false and true, which ask for the
    // close-hide-mission operation.
    Navigation::toMap(false, true);
    EXPECT_TRUE(throughLoading());
    EXPECT_NE(dynamic_cast<MapBackGroundScene*>(running()), nullptr);
    EXPECT_TRUE(hidden->islocked());
    EXPECT_EQ(logged("then showCloseHideMission for level 126"), 1);
}

TEST_F(RoundExitsTest, EachResultDialogExitReachesItsScreen) {
    UserData::sharedUserData()->setAttrValue(UserData::LIFE, 3);
    struct Case {
        const char* name;
        // Each function captures the fixture and reads scene when it is pressed, not when the
        // table is built. So the dialog lands on the scene made for its own row.
        std::function<void()> press;
        const char* mapLine;  // null: a new round
    };
    const Case cases[] = {
        {"pass, next",
         [this] {
             auto* d = PassEvaluationDialog::create();
             d->initialize(GuanKa::getone("102"), 40);
             scene->addChild(d, 100);
             d->nextBtnOnClick(nullptr);
         },
         "then bigMapShowStar for level 102"},
        {"pass, close",
         [this] {
             auto* d = PassEvaluationDialog::create();
             d->initialize(GuanKa::getone("102"), 40);
             scene->addChild(d, 100);
             d->closeBtnOnClick(nullptr);
         },
         "then bigMapShowStarAndNotShowNextPanel for level 102"},
        {"fault, close",
         [this] {
             auto* d = FaultEvaluationDialog::create();
             d->initialize(GuanKa::getone("102")->getContionDesc(), {true});
             scene->addChild(d, 100);
             d->closeBtnOnClick(nullptr);
         },
         "then plain map for level 102"},
        {"fault, again",
         [this] {
             auto* d = FaultEvaluationDialog::create();
             d->initialize(GuanKa::getone("102")->getContionDesc(), {true});
             scene->addChild(d, 100);
             d->againBtnOnClick(nullptr);
         },
         nullptr},
    };
    // Every row gets a fresh director, backend and scene; otherwise the map or round reached by
    // the row before would still be running and throughLoading() would stop at once.
    for (const Case& c : cases) {
        eng::Director::getInstance()->reset();
        backend = std::make_unique<eng::HeadlessBackend>();
        scene = eng::Scene::create();
        runScene(scene);
        // Emptied per row, so that the count of 1 below speaks of this exit only.
        logLines.clear();
        // Chosen again for each row, because the way to the map may move the selection.
        Config::selectedGuankaId = "102";
        c.press();
        EXPECT_TRUE(throughLoading()) << c.name;
        if (c.mapLine) {
            EXPECT_NE(dynamic_cast<MapBackGroundScene*>(running()), nullptr) << c.name;
            EXPECT_EQ(logged(c.mapLine), 1) << c.name;
        } else {
            // Without a map line the exit is "again": it must end in a round, and on the same
            // level.
            EXPECT_NE(dynamic_cast<FindScene*>(running()), nullptr) << c.name;
            EXPECT_EQ(Config::selectedGuankaId, "102");
        }
    }
}

}  // namespace
