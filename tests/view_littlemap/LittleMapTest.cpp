// The little map of a big-map theme: the band's drag limits, which station
// taps open what, the return from a won round (walk on, or hand over to the
// world map at the last station) and the world map's touches meanwhile.

#include "LittleMapTestEnv.h"

#include <cmath>

#include "View/Dialog/TaskMissionDialog.h"
#include "View/MiniGame/CrystalBallLayer.h"
#include "View/MiniGame/KickEggLayer.h"
#include "View/MiniGame/ShakeLayer.h"
#include "View/MiniGame/TakeoffLayer.h"
#include "View/Dialog/ExtMenuItemImage.h"
#include "View/Map/MapBackGroundTitleNode.h"
#include "engine/core/Scene.h"

namespace littlemaptest {
namespace {

class LittleMapBandTest : public LittleMapTest {
protected:
    // The little map alone on a scene of its own.
    LittleMapLayer* littleMapAlone() {
        eng::Scene* scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        LittleMapLayer* little = LittleMapLayer::create();
        EXPECT_NE(little, nullptr);
        scene->addChild(little);
        backend->step(1);
        return little;
    }
    MapBackGuankaMissions* stationOn(LittleMapLayer* little, const std::string& id) {
        MapBackGuankaMissions* s = little->getBackLayer()->getStation(id);
        EXPECT_NE(s, nullptr) << id;
        return s;
    }
};

TEST_F(LittleMapBandTest, TheBandNeverScrollsPastItsEnds) {
    struct Drag {
        float dx;
        float wideX;  // theme 6: 28 stations, 2282 points wide
    };
    const Drag drags[] = {{300, 0}, {-300, -300}, {-5000, 800 - 2282}, {5000, 0}};

    advanceTo("175");
    Config::selectedGuankaId = "175";
    LittleMapLayer* wide = littleMapAlone();
    LittleMapBackLayer* band = wide->getBackLayer();
    EXPECT_FLOAT_EQ(band->getContentWidth(), 2282);
    EXPECT_FLOAT_EQ(band->getPositionX(), 0);  // 175 is on the first page
    for (const Drag& d : drags) {
        band->setPosition(0, 0);
        drag(400, 400 + d.dx);
        EXPECT_FLOAT_EQ(band->getPositionX(), d.wideX) << d.dx;
        EXPECT_FLOAT_EQ(band->getPositionY(), 0);
    }
}

TEST_F(LittleMapBandTest, ANarrowBandStaysShiftedRightWhateverTheDrag) {
    // Theme 1 on a band of its own: seven stations, narrower than the screen.
    patchTableRow("theme", "1", "inbigmap", "show");
    Config::selectedGuankaId = "101";
    LittleMapLayer* narrow = littleMapAlone();
    LittleMapBackLayer* band = narrow->getBackLayer();
    ASSERT_EQ(band->getStations().size(), 7u);
    const float width = band->getContentWidth();
    EXPECT_LT(width, 800);
    EXPECT_FLOAT_EQ(band->getPositionX(), 800 - width);
    for (float dx : {300.0f, -300.0f, -5000.0f}) {
        drag(400, 400 + dx);
        EXPECT_FLOAT_EQ(band->getPositionX(), 800 - width) << dx;
    }
}

TEST_F(LittleMapBandTest, ATapOpensOnlyPassedAndCurrentStationsAndADragNothing) {
    advanceTo("175");
    UserData::sharedUserData()->setAttrValue(UserData::LIFE, 0);  // the band does not look at lives
    struct Case {
        const char* id;
        float dx;
        bool opens;
    };
    const Case cases[] = {
        {"175", 0, true},    // current
        {"174", 0, true},    // passed
        {"175", 6, true},    // a wobble is still a tap
        {"180", 0, false},   // not reached yet
        {"175", 30, false},  // a drag
        {"174", -30, false},
    };
    for (const Case& c : cases) {
        Config::selectedGuankaId = "175";
        LittleMapLayer* little = littleMapAlone();
        EventLog events;
        MapBackGuankaMissions* s = stationOn(little, c.id);
        press(s->getIcon(), c.dx);
        EXPECT_FLOAT_EQ(s->getIcon()->getScale(), 1.0f) << c.id << " " << c.dx;  // released either way
        EXPECT_EQ(events.count(12), c.opens ? 1 : 0) << c.id << " " << c.dx;
        EXPECT_EQ(childrenOf<TaskMissionDialog>(little), c.opens ? 1 : 0) << c.id << " " << c.dx;
        if (c.opens) {
            EXPECT_EQ(Config::selectedGuankaId, c.id);
        }
    }
}

TEST_F(LittleMapBandTest, ALockedGiftAsksForItsUnlockAndAnOpenOneStartsAGameWithoutALevel) {
    // 181 is theme 6's first gift level; won once it is locked.
    advanceTo("183");
    GuanKa::getone("181")->lock();
    Config::selectedGuankaId = "183";
    {
        LittleMapLayer* little = littleMapAlone();
        Catcher unlock(NOTIFY_AWARD_LEVEL_UNLOCK);
        EventLog events;
        press(stationOn(little, "181")->getIcon());
        ASSERT_EQ(unlock.objects.size(), 1u);
        EXPECT_EQ(unlock.objects[0], stationOn(little, "181"));
        EXPECT_EQ(events.count(12), 0);
    }

    GuanKa::getone("181")->unlock();
    LittleMapLayer* little = littleMapAlone();
    Catcher unlock(NOTIFY_AWARD_LEVEL_UNLOCK);
    press(stationOn(little, "181")->getIcon());
    EXPECT_TRUE(unlock.objects.empty());
    int games = 0;
    for (eng::Node* child : little->getChildren()) {
        GuanKa* level = nullptr;
        if (auto* g = dynamic_cast<ShakeLayer*>(child)) level = g->getLevel();
        else if (auto* g = dynamic_cast<CrystalBallLayer*>(child)) level = g->getLevel();
        else if (auto* g = dynamic_cast<KickEggLayer*>(child)) level = g->getLevel();
        else if (auto* g = dynamic_cast<TakeoffLayer*>(child)) level = g->getLevel();
        else continue;
        ++games;
        EXPECT_EQ(level, nullptr);
        EXPECT_EQ(child->getZOrder(), LittleMapLayer::DIALOG_Z);
    }
    EXPECT_EQ(games, 1);
}

TEST_F(LittleMapTest, WinningTheLastStationHandsOverToTheWorldMapWithoutAWalk) {
    advanceTo("200");  // theme 6's last little-map level
    Config::selectedGuankaId = "200";
    MapBackGroundScene* map = nullptr;
    LittleMapLayer* little = openLittleMap(map);
    ASSERT_NE(little, nullptr);
    EventLog events;
    map->littleMapShowStar();
    EXPECT_EQ(events.seen, (std::vector<int>{13, 18}));
    EXPECT_EQ(littleMapOf(map), nullptr);
    EXPECT_FALSE(MapBackGroundScene::isLittleMapSee);
    EXPECT_EQ(UserData::sharedUserData()->getAtId(), "200");  // the band did not pass it on
}

TEST_F(LittleMapTest, WinningAStationWalksToTheNextAndOpensItsDialogBehindABlocker) {
    advanceTo("175");
    UserData::sharedUserData()->setAtStars("175", 2);
    Config::selectedGuankaId = "175";
    MapBackGroundScene* map = nullptr;
    LittleMapLayer* little = openLittleMap(map);
    ASSERT_NE(little, nullptr);
    LittleMapBackLayer* band = little->getBackLayer();
    map->littleMapShowStar();
    EXPECT_NE(little->getChildByTag(LittleMapLayer::BLOCKER_TAG), nullptr);
    EXPECT_NE(band->getStation("175")->getStarEffect(), nullptr);
    EXPECT_EQ(UserData::sharedUserData()->getAtId(), "175");

    backend->runFor(1.1);
    EXPECT_EQ(UserData::sharedUserData()->getAtId(), "176");
    EXPECT_TRUE(UserData::sharedUserData()->isPassed("175"));
    // A tap meanwhile opens nothing: the blocker has it.
    press(band->getStation("175")->getIcon());
    EXPECT_EQ(childrenOf<TaskMissionDialog>(little), 0);

    backend->runFor(5.0);
    const PointF to = band->getMapPointById("176")->getPosition();
    // The walk ends on the station's whole points.
    EXPECT_EQ(band->getPlayerReference()->getPosition(), eng::Vec2(std::trunc(to.x), std::trunc(to.y)));
    EXPECT_TRUE(band->getStation("176")->isRingShown());
    EXPECT_FALSE(band->getStation("175")->isRingShown());
    EXPECT_EQ(childrenOf<TaskMissionDialog>(little), 0);  // two more seconds

    backend->runFor(2.1);
    EXPECT_EQ(childrenOf<TaskMissionDialog>(little), 1);
    EXPECT_EQ(Config::selectedGuankaId, "176");
    EXPECT_EQ(little->getChildByTag(LittleMapLayer::BLOCKER_TAG), nullptr);
}

TEST_F(LittleMapTest, TheWorldMapTakesNoTouchesWhileTheLittleMapIsOpen) {
    advanceTo("175");
    Config::selectedGuankaId = "175";
    MapBackGroundScene* map = nullptr;
    LittleMapLayer* little = openLittleMap(map);
    ASSERT_NE(little, nullptr);
    EXPECT_TRUE(MapBackGroundScene::isLittleMapSee);
    EXPECT_FALSE(layer(map)->getScrollView()->isTouchEnabled());
    EXPECT_FALSE(controller(map)->isTouchEnabled());
    const eng::Vec2 before = controller(map)->getPosition();
    drag(700, 100);
    EXPECT_EQ(controller(map)->getPosition(), before);  // the band moved, the world map did not

    // The little map's own return button closes it and gives the touches back.
    press(little->getTitleNode()->getReturnButton());
    EXPECT_EQ(littleMapOf(map), nullptr);
    EXPECT_FALSE(MapBackGroundScene::isLittleMapSee);
    EXPECT_TRUE(layer(map)->getScrollView()->isTouchEnabled());
    EXPECT_TRUE(controller(map)->isTouchEnabled());
}

}  // namespace
}  // namespace littlemaptest
