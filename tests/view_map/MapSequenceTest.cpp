// Coming back from a round: stars, fog, the walk to the next station and the
// next entry dialog, all behind one touch blocker that never outlives them.

#include "MapTestEnv.h"

#include "View/Map/MapScenery.h"
#include "View/Map/PlayerView.h"

namespace maptest {
namespace {

class MapSequenceTest : public MapTest {
protected:
    // Runs `seconds` frame by frame, checking the blocker is never doubled;
    // returns whether one was up at any time.
    bool runWatchingBlocker(MapBackGroundScene* map, double seconds) {
        bool seen = false;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            backend->step(1);
            const int n = blockers(layer(map));
            EXPECT_LE(n, 1) << "frame " << frame;
            seen = seen || n == 1;
        }
        return seen;
    }
    // A level won with stars, selected as the one just played.
    void wonRound(const std::string& id, int stars) {
        advanceTo(id);
        UserData::sharedUserData()->setAtStars(id, stars);
        Config::selectedGuankaId = id;
    }
};

TEST_F(MapSequenceTest, AWinShowsTheStarsAndWalksOnToTheNextLevelsDialog) {
    wonRound("103", 3);
    MapBackGroundScene* map = openMap();
    map->bigMapShowStar();
    EXPECT_EQ(blockers(layer(map)), 1);
    ASSERT_NE(station(map, "103"), nullptr);
    EXPECT_NE(station(map, "103")->getStarEffect(), nullptr);
    EXPECT_EQ(UserData::sharedUserData()->getAtId(), "103");  // the walk waits a second

    EXPECT_TRUE(runWatchingBlocker(map, 1.3));
    EXPECT_EQ(UserData::sharedUserData()->getAtId(), "104");
    EXPECT_TRUE(UserData::sharedUserData()->isPassed("103"));
    EXPECT_EQ(Config::selectedGuankaId, "104");

    runWatchingBlocker(map, 4);
    const PointF at = UserData::sharedUserData()->get_At_Point();
    EXPECT_EQ(controller(map)->getPlayerReference()->getPosition(), eng::Vec2(at.x, at.y));
    EXPECT_TRUE(station(map, "104")->isRingShown());
    EXPECT_FALSE(station(map, "103")->isRingShown());
    EXPECT_EQ(entryDialogs(map), (std::vector<std::string>{"104"}));
    EXPECT_EQ(blockers(layer(map)), 0);
}

TEST_F(MapSequenceTest, TheLastLevelOfAThemeLiftsTheFogBeforeTheWalk) {
    wonRound("107", 2);  // theme 1's last level; 108 opens theme 2
    MapBackGroundScene* map = openMap();
    MapMiwu* fog = controller(map)->getFog();
    const float fogX = fog->getPositionX();
    map->bigMapShowStar();
    runWatchingBlocker(map, 2.1);
    EXPECT_FLOAT_EQ(fog->getPositionX(), fogX + 800);  // by theme 1's width
    // The new-theme box is up; the walk waits for it to close.
    std::vector<NewThemeOpenBox*> boxes = found<NewThemeOpenBox>(map);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(UserData::sharedUserData()->getAtId(), "107");
    boxes.front()->removeFromParentT(nullptr);
    EXPECT_EQ(UserData::sharedUserData()->getAtId(), "108");
    // 108 opens a theme: its story comes first, then the entry dialog.
    runWatchingBlocker(map, 6);
    EXPECT_EQ(logCount("StoryLayer (theme 2) opened"), 1);
    EXPECT_TRUE(entryDialogs(map).empty()) << "the entry dialog waits until the story is closed";
    closeStory(map);
    EXPECT_EQ(entryDialogs(map), (std::vector<std::string>{"108"}));
    EXPECT_EQ(blockers(layer(map)), 0);
}

TEST_F(MapSequenceTest, AReplayOfAPassedLevelOpensTheLevelAfterItSkippingAGiftLevel) {
    advanceTo("117");
    Config::selectedGuankaId = "114";  // replayed; 115 is a gift level
    MapBackGroundScene* map = openMap(0);
    map->bigMapShowStar();
    EXPECT_EQ(Config::selectedGuankaId, "116");
    EXPECT_EQ(entryDialogs(map), (std::vector<std::string>{"116"}));
    EXPECT_EQ(blockers(layer(map)), 0);
    runWatchingBlocker(map, 2);
    EXPECT_EQ(UserData::sharedUserData()->getAtId(), "117");
    // The stations wait hidden behind the dialog; closing it brings them back.
    EXPECT_FLOAT_EQ(station(map, "116")->getScaleX(), 0);
    found<TaskMissionDialog>(map).front()->closeBtnOnClick();
    backend->runFor(1.5);
    EXPECT_FLOAT_EQ(station(map, "116")->getScaleX(), 1.0f);
}

TEST_F(MapSequenceTest, AReplayWithoutTheNextPanelStaysOnTheMap) {
    advanceTo("110");
    Config::selectedGuankaId = "104";
    MapBackGroundScene* map = openMap(0);
    map->bigMapShowStarAndNotShowNextPanel();
    runWatchingBlocker(map, 2);
    EXPECT_EQ(Config::selectedGuankaId, "104");
    EXPECT_TRUE(entryDialogs(map).empty());
    EXPECT_EQ(UserData::sharedUserData()->getAtId(), "110");
}

TEST_F(MapSequenceTest, LevelThreeHundredAndFiveEndsWithTheStars) {
    wonRound("305", 2);
    MapBackGroundScene* map = openMap();
    map->bigMapShowStar();
    EXPECT_EQ(blockers(layer(map)), 0);
    ASSERT_NE(station(map, "305"), nullptr);
    EXPECT_NE(station(map, "305")->getStarEffect(), nullptr);
    runWatchingBlocker(map, 5);
    EXPECT_EQ(UserData::sharedUserData()->getAtId(), "305");
    EXPECT_FALSE(UserData::sharedUserData()->isPassed("305"));
}

TEST_F(MapSequenceTest, AMapAfterALostRoundStaysIdle) {
    advanceTo("103");
    Config::selectedGuankaId = "103";
    MapBackGroundScene* map = openMap();
    EXPECT_FALSE(runWatchingBlocker(map, 5));
    EXPECT_EQ(UserData::sharedUserData()->getAtId(), "103");
    EXPECT_EQ(station(map, "103")->getStarEffect(), nullptr);
    EXPECT_TRUE(entryDialogs(map).empty());
}

TEST_F(MapSequenceTest, LeavingTheTrafficStopDrivesTheThemesVehicle) {
    advanceTo("151");  // theme 4's second traffic level; its vehicle is number 1
    MapBackGroundScene* map = openMap();
    PlayerView* player = controller(map)->getPlayerReference();
    layer(map)->moveToNext();
    backend->runFor(0.5);
    ASSERT_NE(player->getVehicle(), nullptr);
    EXPECT_NE(player->getVehicle()->getTexture()->getKey().find("blocks/trafficTool1.png"), std::string::npos);
    EXPECT_FALSE(player->getMarker()->isVisible());
    EXPECT_TRUE(controller(map)->isTrafficMove());
    backend->runFor(1);
    EXPECT_EQ(player->getVehicle(), nullptr);
    EXPECT_TRUE(player->getMarker()->isVisible());
    EXPECT_EQ(UserData::sharedUserData()->getAtId(), "152");
}

TEST_F(MapSequenceTest, AWonTrafficLevelOpensTheTrafficDialogAgain) {
    advanceTo("150");
    MapBackGroundScene* map = openMap(0);
    map->showTraffic("150");
    EXPECT_TRUE(UserData::sharedUserData()->isPassed("150"));
    EXPECT_EQ(UserData::sharedUserData()->getAtId(), "151");
    EXPECT_EQ(found<TrafficGoDialog>(map).size(), 1u);
    EXPECT_EQ(blockers(layer(map)), 0);
}

TEST_F(MapSequenceTest, ReplacingTheSceneMidSequenceLeavesNoBlockerAndNoWalk) {
    wonRound("103", 1);
    MapBackGroundScene* map = openMap();
    map->bigMapShowStar();
    backend->runFor(0.5);
    ASSERT_NE(g_baseDialog, nullptr);
    MapBackGroundScene* next = openMap(0);
    EXPECT_EQ(g_baseDialog, nullptr);
    backend->runFor(3);
    EXPECT_EQ(UserData::sharedUserData()->getAtId(), "103");  // the old scene's walk went with it
    EXPECT_EQ(blockers(layer(next)), 0);
    EXPECT_EQ(g_baseDialog, nullptr);
}

TEST_F(MapSequenceTest, AnAdvanceAskedForTwiceKeepsOneBlocker) {
    wonRound("103", 1);
    MapBackGroundScene* map = openMap();
    map->bigMapShowStar();
    ComEventDispacher::getInstance()->dispachEvent(EVENT_MOVE_TO_NEXT);  // a dialog's go button meanwhile
    EXPECT_EQ(blockers(layer(map)), 1);
    runWatchingBlocker(map, 6);
    EXPECT_EQ(blockers(layer(map)), 0);
}

}  // namespace
}  // namespace maptest
