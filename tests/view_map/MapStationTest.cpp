// Stations: their look from the player record, what a tap on them leads to,
// and the rest of a panel's touches; the top bar's counters.

#include "MapTestEnv.h"

#include "View/Dialog/ExtMenuItemImage.h"
#include "View/Dialog/IntroduceBoxDialog.h"
#include "View/Map/MapBackGroundTitleNode.h"
#include "View/Map/MapScenery.h"
#include "View/MiniGame/CrystalBallLayer.h"
#include "View/MiniGame/KickEggLayer.h"
#include "View/MiniGame/ShakeLayer.h"
#include "View/MiniGame/TakeoffLayer.h"
#include "View/Scene/StartMenuScene/StartMenuScene.h"
#include "services/texts/LangFactory.h"
#include "app/texts/TimeUtil.h"
#include "engine/widgets/LabelTTF.h"

namespace maptest {
namespace {

// A null sprite, or one without a texture, gives "(none)", so a station lacking its picture shows
// up as a readable mismatch in the failure text.
std::string pictureOf(const eng::Sprite* sprite) {
    return sprite && sprite->getTexture() ? sprite->getTexture()->getKey() : std::string("(none)");
}

// The length test has to come first: the sizes are unsigned, so the subtraction would wrap around
// for a text shorter than the tail and compare would throw. Only the tail is compared, so the
// folder in front of "blocks/" plays no part.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Tests about looks build a single panel with panel() and read its sprites, with no scene around
// it. Tests about touches open a whole map with openMap() and send fingers through the backend. In
// both, the player record is set up first, because the view is built from it.
class MapStationTest : public MapTest {
protected:
    void TearDown() override {
        keep.clear();  // panels go before the catalogue they point into
        MapTest::TearDown();
    }
    // A panel of one theme, built from the record as it stands now.
    ThemeMapView* panel(const std::string& themeId) {
        ThemeMapView* view = ThemeMapView::create(Theme::getone(themeId));
        EXPECT_NE(view, nullptr);
        // The panel is not added to a scene, so the reference held here keeps it alive while the
        // test works with the plain pointer.
        keep.push_back(eng::RefPtr<ThemeMapView>(view));
        return view;
    }
    MapBackGuankaMissions* stationOf(ThemeMapView* view, const std::string& id) {
        MapBackGuankaMissions* s = view->getMissionByGuanKaId(id);
        EXPECT_NE(s, nullptr) << id;
        return s;
    }
    // A finger down on the node, moved sideways by `dx` and lifted.
    void press(const eng::Node* node, float dx = 0) {
        // The point is taken once, before the finger goes down, so `dx` is measured from the touch
        // itself even if the node moves afterwards. Each touch call is followed by one frame of
        // its own.
        const eng::Vec2 at = onScreen(node);
        backend->touchDown(0, at);
        backend->step(1);
        // With `dx` at 0 no move is sent at all: the gesture is a bare down and up.
        if (dx != 0) {
            backend->touchMove(0, at + eng::Vec2(dx, 0));
            backend->step(1);
        }
        backend->touchUp(0, at + eng::Vec2(dx, 0));
        backend->step(1);
    }
    // A finger down and up at a point of the screen.
    void press(MapBackGroundScene*, float x, float y) {
        // The scene argument is not used. The point is a plain screen point, so the caller has to
        // set the scroll offset beforehand if it aims at something on the map.
        backend->touchDown(0, eng::Vec2(x, y));
        backend->step(1);
        backend->touchUp(0, eng::Vec2(x, y));
        backend->step(1);
    }
    std::vector<eng::RefPtr<ThemeMapView>> keep;
};

TEST_F(MapStationTest, StationsLookAsTheRecordSays) {
    advanceTo("124");  // theme 3 from 119 to 133; 126 is its hidden level, 130 its gift
    UserData* user = UserData::sharedUserData();
    // This goes before panel(), since the panel takes the star picture from the record: 2 stars
    // lead to star2.png below.
    user->setAtStars("121", 2);
    ThemeMapView* theme3 = panel("3");
    struct Case {
        const char* id;
        const char* picture;
    };
    // The picture depends on the kind of station as well as on progress. 125 and 133 both lie
    // ahead of 124, yet the last of the theme has a shut picture of its own, and 130 and 126, also
    // ahead, show the gift and hidden pictures instead of a shut one.
    for (const Case& c : {Case{"119", "blocks/beginAndEnd3.png"},  // first of the theme, passed
                          Case{"121", "blocks/missionOpen3.png"},   // passed
                          Case{"124", "blocks/missionOpen3.png"},   // current, not yet passed
                          Case{"125", "blocks/missionClose.png"},   // ahead
                          Case{"133", "blocks/beginAndEndClose.png"},
                          Case{"130", "blocks/missionGift_3.png"},
                          Case{"126", "blocks/missionHideIcon.png"}}) {
        EXPECT_TRUE(endsWith(pictureOf(stationOf(theme3, c.id)->getIcon()), c.picture))
            << c.id << ": " << pictureOf(stationOf(theme3, c.id)->getIcon());
    }
    // Numbers on the open stations, stars under the passed ones but the current.
    EXPECT_EQ(stationOf(theme3, "124")->getNumberText(), GuanKa::getone("124")->indexNumber);
    EXPECT_TRUE(stationOf(theme3, "125")->getNumberText().empty());
    EXPECT_TRUE(endsWith(pictureOf(stationOf(theme3, "121")->getStarSprite()), "blocks/star2.png"));
    EXPECT_EQ(stationOf(theme3, "124")->getStarSprite(), nullptr);
    EXPECT_TRUE(stationOf(theme3, "124")->isRingShown());
    EXPECT_FALSE(stationOf(theme3, "121")->isRingShown());
    EXPECT_TRUE(stationOf(theme3, "124")->isActive());
    EXPECT_FALSE(stationOf(theme3, "125")->isActive());
}

TEST_F(MapStationTest, TheCurrentStationThatWasPassedShowsNoStillStars) {
    advanceTo("104");
    // The current level now has three stars in the record, as right after a won round. Its station
    // holds the still stars back, and showResult() brings them in as an effect instead.
    UserData::sharedUserData()->setAtStars("104", 3);
    MapBackGuankaMissions* s = stationOf(panel("1"), "104");
    EXPECT_EQ(s->getStarSprite(), nullptr);
    s->showResult();
    EXPECT_NE(s->getStarEffect(), nullptr);
}

TEST_F(MapStationTest, AHiddenDoorShowsShutUntilItsLevelIsUnlocked) {
    advanceTo("127");
    GuanKa* hidden = GuanKa::getone("126");
    MapBackGuankaMissions* shut = stationOf(panel("3"), "126");
    // getImageSprite() is the sprite the touch tests aim at. While the level is locked it is the
    // closed door, and after unlocking it is the icon, so it has to change together with what is
    // visible.
    EXPECT_EQ(shut->getImageSprite(), shut->getClosedDoor());
    EXPECT_TRUE(shut->getClosedDoor()->isVisible());
    EXPECT_FALSE(shut->getOpenDoor()->isVisible());
    EXPECT_FALSE(shut->getIcon()->isVisible());
    EXPECT_FALSE(shut->getConstruction()->isVisible());
    EXPECT_TRUE(endsWith(pictureOf(shut->getClosedDoor()), "blocks/hideCloseDoor1.png"));

    // For this hidden level a stored 1 means unlocked: islocked() on the level object fetched
    // earlier turns false at once. The panel is then built a second time to show the new state.
    UserData::sharedUserData()->setAttrValue("lock_126", 1);  // what unlocking with keys stores
    ASSERT_FALSE(hidden->islocked());
    MapBackGuankaMissions* open = stationOf(panel("3"), "126");
    EXPECT_EQ(open->getImageSprite(), open->getIcon());
    EXPECT_FALSE(open->getClosedDoor()->isVisible());
    EXPECT_TRUE(open->getOpenDoor()->isVisible());
    EXPECT_TRUE(open->getConstruction()->isVisible());
    EXPECT_TRUE(open->isActive());
}

TEST_F(MapStationTest, AGiftStationShowsItsLockOnceLocked) {
    advanceTo("131");
    // Having gone past the gift level does not give it a lock; only the lock() call below does.
    EXPECT_EQ(stationOf(panel("3"), "130")->getLockIcon(), nullptr);
    GuanKa::getone("130")->lock();
    MapBackGuankaMissions* locked = stationOf(panel("3"), "130");
    ASSERT_NE(locked->getLockIcon(), nullptr);
    EXPECT_TRUE(endsWith(pictureOf(locked->getLockIcon()), "blocks/locked.png"));
    // The same station drops its lock icon here, without the panel being rebuilt.
    locked->showRewardMissionOpen();
    EXPECT_EQ(locked->getLockIcon(), nullptr);
}

TEST_F(MapStationTest, TrafficAndThemeStationsFollowTheirTheme) {
    advanceTo("150");
    EXPECT_TRUE(endsWith(pictureOf(stationOf(panel("4"), "150")->getIcon()), "blocks/traffic1.png"));
    // Theme 6 is represented on the big map by one station, looked up by the theme's id "6" and
    // not by the id of a level.
    EXPECT_TRUE(endsWith(pictureOf(stationOf(panel("6"), "6")->getIcon()), "blocks/themeClose.png"));
    // At 152 the player has left 150 behind, so the rebuilt panel shows its passed picture.
    advanceTo("152");
    EXPECT_TRUE(endsWith(pictureOf(stationOf(panel("4"), "150")->getIcon()), "blocks/trafficPass1.png"));
    advanceTo("173");  // the first level of theme 6, whose levels are on its little map
    EXPECT_TRUE(endsWith(pictureOf(stationOf(panel("6"), "6")->getIcon()), "blocks/theme3.png"));
}

TEST_F(MapStationTest, OnlyATapWithinTenPointsOpensTheLevel) {
    advanceTo("104");
    struct Case {
        float dx;
        bool tap;
    };
    // The limit includes 10 itself: a finger that slid 10 points still taps, one that slid 11 does
    // not. The -30 case shows that a slide to the left counts by its distance too.
    for (const Case& c : {Case{0, true}, Case{9, true}, Case{10, true}, Case{11, false}, Case{-30, false}}) {
        MapBackGroundScene* map = openMap();
        logLines.clear();
        press(station(map, "104")->getImageSprite(), c.dx);
        EXPECT_EQ(entryDialogs(map).size(), c.tap ? 1u : 0u) << c.dx;
        EXPECT_EQ(Config::selectedGuankaId, c.tap ? "104" : "101") << c.dx;
        // A tap leaves "104" selected. Without this reset the case of 11, which follows the
        // successful tap at 10, would find "104" still there and fail although its own touch
        // changed nothing.
        Config::selectedGuankaId = "101";
    }
}

TEST_F(MapStationTest, WithoutLivesAStationOpensTheLivesDialogButAGiftStillPlays) {
    advanceTo("115");  // a gift level
    // The lives are set to 0 after advanceTo() and before the map opens, so both taps below meet a
    // player without lives.
    UserData::sharedUserData()->setAttrValue(UserData::LIFE, 0);
    MapBackGroundScene* map = openMap();
    press(station(map, "114")->getImageSprite());
    EXPECT_EQ(found<LifeUpingDialog>(map).size(), 1u);
    EXPECT_TRUE(entryDialogs(map).empty());
    closeAll<LifeUpingDialog>(map);
    backend->runFor(0.5);
    press(station(map, "115")->getImageSprite());
    // Which of the four reward games starts does not matter here, so all four are counted. A sum
    // of 1 means that one started and that no second one came with it.
    const std::size_t games = found<::ShakeLayer>(map).size() + found<::CrystalBallLayer>(map).size() +
                              found<::KickEggLayer>(map).size() + found<::TakeoffLayer>(map).size();
    EXPECT_EQ(games, 1u) << "the gift station starts its reward game";
    EXPECT_TRUE(found<LifeUpingDialog>(map).empty());
}

TEST_F(MapStationTest, TheFirstTapAfterAHiddenLevelIntroducesItsItemOnce) {
    advanceTo("104");
    // advanceTo() only passes the level that is current at each step, so the hidden level has to
    // be passed by a direct call.
    UserData::sharedUserData()->onPass("126");  // gave the atom bomb
    MapBackGroundScene* map = openMap();
    press(station(map, "103")->getImageSprite());
    IntroduceBoxDialog* box = nullptr;
    for (eng::Node* child : layer(map)->getChildren())
        if (auto* b = dynamic_cast<IntroduceBoxDialog*>(child)) box = b;
    ASSERT_NE(box, nullptr);
    // The introduction takes the place of the entry dialog for this tap. Only after the box is
    // gone does the same tap lead to level 103.
    EXPECT_TRUE(entryDialogs(map).empty());
    box->removeFromParent();
    backend->step(1);
    press(station(map, "103")->getImageSprite());
    EXPECT_EQ(entryDialogs(map), (std::vector<std::string>{"103"}));
    int boxes = 0;
    for (eng::Node* child : layer(map)->getChildren()) boxes += dynamic_cast<IntroduceBoxDialog*>(child) ? 1 : 0;
    EXPECT_EQ(boxes, 0);
}

TEST_F(MapStationTest, ThemeHeadsOpenTheirStoryExceptTheVeryFirstLevel) {
    advanceTo("110");
    MapBackGroundScene* map = openMap();
    // press() touches a point of the screen, so the station must be scrolled into view first.
    // Offset 0 shows theme 1.
    layer(map)->getScrollView()->setContentOffset(eng::Vec2(0, 0));
    press(station(map, "101")->getImageSprite());
    // 101 is the head of theme 1 but goes straight to its entry dialog, whereas 108, the head of
    // theme 2, passes through the story first.
    EXPECT_EQ(logCount("StoryLayer"), 0);
    EXPECT_EQ(entryDialogs(map), (std::vector<std::string>{"101"}));
    closeAll<TaskMissionDialog>(map);
    backend->runFor(0.5);
    // Theme 1 is 800 wide, so this offset puts the left edge of theme 2 at 100 on the screen, with
    // its first station in reach.
    layer(map)->getScrollView()->setContentOffset(eng::Vec2(-700, 0));
    press(station(map, "108")->getImageSprite());
    EXPECT_EQ(logCount("StoryLayer (theme 2)"), 1);
    closeStory(map);
    EXPECT_EQ(entryDialogs(map), (std::vector<std::string>{"108"}));  // the story leads on to the dialog
}

TEST_F(MapStationTest, AShutDoorBeyondThePlayersThemeIgnoresTaps) {
    // The tap is the same in both rounds and only the player's place differs: 110 lies in theme 2,
    // 127 in theme 3 just after the door. Only the second opens the unlock dialog.
    for (const char* at : {"110", "127"}) {
        advanceTo(at);
        MapBackGroundScene* map = openMap();
        layer(map)->getScrollView()->setContentOffset(eng::Vec2(-1633, 0));  // theme 3 on screen
        ASSERT_NE(station(map, "126"), nullptr);
        logLines.clear();
        press(station(map, "126")->getImageSprite());
        const std::vector<AwardLevelUnlock*> unlocks = found<AwardLevelUnlock>(map);
        // `at` is turned into a string because comparing two char pointers would compare
        // addresses, not the ids.
        EXPECT_EQ(unlocks.size(), std::string(at) == "127" ? 1u : 0u) << at;
        if (!unlocks.empty()) {
            EXPECT_EQ(unlocks.front()->getLevel()->id, "126");
        }
    }
}

TEST_F(MapStationTest, TheSignBoardReplaysTheStoryOfAReachedTheme) {
    advanceTo("110");  // in theme 2
    MapBackGroundScene* map = openMap();
    layer(map)->getScrollView()->setContentOffset(eng::Vec2(0, 0));
    // With the offset at 0 a place in theme 1 and its screen point are the same, here (249, 217).
    press(map, 149 + 100, 117 + 100);  // theme 1's board
    EXPECT_EQ(logCount("StoryLayer (theme 1)"), 1);
    EXPECT_EQ(Config::selectedThemeId, "1");
    closeStory(map);
    layer(map)->getScrollView()->setContentOffset(eng::Vec2(-1633, 0));
    // The offset of -1633 moves theme 3's left edge to 0, so (754, 239) is counted from the start
    // of that theme.
    press(map, 704 + 50, 189 + 50);  // theme 3's board: not reached yet
    EXPECT_EQ(logCount("StoryLayer (theme 3)"), 0);
}

TEST_F(MapStationTest, TheBalloonBurstsOnceAndIsBackWhenThePanelIsRebuilt) {
    ThemeMapView* theme2 = panel("2");
    ASSERT_NE(theme2->getBalloon(), nullptr);
    theme2->showQiqiuBomb();
    EXPECT_FALSE(theme2->getBalloon()->isVisible());
    // A burst adds to the panel's children, so an unchanged count after the second call shows that
    // nothing new was started.
    const std::size_t children = theme2->getChildrenCount();
    theme2->showQiqiuBomb();
    EXPECT_EQ(theme2->getChildrenCount(), children);  // no second burst
    // The burst is a matter of that one panel and is not in the record, so a new panel has its
    // balloon again.
    EXPECT_TRUE(panel("2")->getBalloon()->isVisible());
}

TEST_F(MapStationTest, TheLastThemesSkyIsScatteredAnewEachTime) {
    // Positions are listed in child order, so a single child placed differently in the second
    // panel is enough to make the lists unequal.
    auto layout = [this] {
        std::vector<std::pair<float, float>> out;
        for (eng::Node* child : panel("20")->getChildren()) out.emplace_back(child->getPositionX(), child->getPositionY());
        return out;
    };
    EXPECT_NE(layout(), layout());
}

TEST_F(MapStationTest, FogCoversTheThemesAfterThePlayersOwn) {
    advanceTo("110");  // theme 2: fog from theme 3 (x 1633) to the end
    MapMiwu* fog = MapMiwu::create();
    ASSERT_FALSE(fog->getPieces().empty());
    EXPECT_FLOAT_EQ(fog->getPieces().front()->getPositionX(), 1633);
    EXPECT_LT(fog->getPieces().back()->getPositionX(), static_cast<float>(Theme::allwidth));
    // The last piece must begin before the end of the map, yet its x plus 1548 must reach that
    // end: no piece too many and no gap at the right.
    EXPECT_GE(fog->getPieces().back()->getPositionX() + 2048 - 500, static_cast<float>(Theme::allwidth));
    // The id is written straight into the record, which reaches theme 20 without playing all the
    // levels in between.
    UserData::sharedUserData()->atId = "712";  // theme 20: nothing left to hide
    EXPECT_TRUE(MapMiwu::create()->getPieces().empty());
}

TEST_F(MapStationTest, TheTopBarCountsGoldKeysAndLives) {
    MapBackGroundScene* map = openMap();
    MapBackGroundTitleNode* bar = layer(map)->getTitleNode();
    UserData* user = UserData::sharedUserData();
    user->setAttrValue(UserData::GOLD, 10);
    user->addAttrValue(UserData::GOLD, 25);
    EXPECT_EQ(bar->getGoldLabel()->getString(), "35");
    user->addAttrValue(UserData::KEY, 2);
    EXPECT_EQ(bar->getKeyLabel()->getString(), std::to_string(user->getAttrValue(UserData::KEY)));
    user->setAttrValue(UserData::LIFE, user->get_max_life());
    // Adding 0 leaves the lives at their maximum; like the other labels, this one is read after an
    // addAttrValue() call.
    user->addAttrValue(UserData::LIFE, 0);
    EXPECT_EQ(bar->getLifeTimeLabel()->getString(), LangFactory::sharedLangFactory()->getTest("Common_Full"));
    user->addAttrValue(UserData::LIFE, -1);  // a life lost starts its clock
    EXPECT_EQ(bar->getLifeLabel()->getString(), std::to_string(user->get_max_life() - 1));
    const int left = bar->getSecondsToLife();
    EXPECT_GT(left, 0);
    EXPECT_EQ(bar->getLifeTimeLabel()->getString(), TimeUtil::timeFormat(left));
    // The extra 0.05 carries the clock just past its second full second, so exactly two are gone
    // and not one or three.
    backend->runFor(2.05);
    EXPECT_EQ(bar->getSecondsToLife(), left - 2);
}

TEST_F(MapStationTest, TheReturnButtonHidesTheMapAndLeavesForTheStartMenu) {
    MapBackGroundScene* map = openMap();
    press(layer(map)->getTitleNode()->getReturnButton());
    // The two checks straddle the change of scene: after 0.18 seconds the map still runs with its
    // stations below half size, and 0.2 seconds later the start menu has taken over.
    backend->runFor(0.18);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), map);
    EXPECT_LT(station(map, "101")->getScaleX(), 0.5f);  // the stations shrink away first
    backend->runFor(0.2);
    EXPECT_NE(dynamic_cast<StartMenuScene*>(eng::Director::getInstance()->getRunningScene()), nullptr);
}

}  // namespace
}  // namespace maptest
