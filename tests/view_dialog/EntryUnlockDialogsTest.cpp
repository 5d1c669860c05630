// The level-entry dialog and the unlock bubble of hidden and gift levels.

#include "MapDialogTestEnv.h"

#include "View/Dialog/AwardLevelUnlock.h"
#include "View/Dialog/ExtMenuItemImage.h"
#include "View/Dialog/IntroduceBoxDialog.h"
#include "View/Dialog/TaskMissionDialog.h"
#include "View/FindCore/FindScene.h"
#include "View/Map/MapBackGuankaMissions.h"
#include "View/Scene/LoadingScene.h"
#include "data/MapPoint.h"
#include "data/Theme.h"
#include "data/Config.h"
#include "data/GuanKa.h"

using maptest::FakeStation;
using maptest::MapDialogTest;

namespace {

// Fixture for the level-entry dialog. The tests work on a live dialog in the inherited scene: they
// tap its real buttons, let time run, then look at the scene, the posted notices and the messages
// sent to the host.
class EntryDialogTest : public MapDialogTest {
protected:
    // The dialog gets its level before it joins the scene. The 1.5 s must pass before a test taps,
    // because the buttons are still popping in until then. The level is not checked here, so an id
    // has to exist in the level data.
    TaskMissionDialog* open(const std::string& levelId) {
        TaskMissionDialog* dialog = TaskMissionDialog::create();
        dialog->initialize(GuanKa::getone(levelId));
        scene->addChild(dialog, 200);
        seconds(1.5);  // the entrance and the buttons' pop-in
        return dialog;
    }
};

// Each case goes from level to kind to picture and then presses the button itself, so a wrong kind
// and a wrong picture fail on separate lines.
TEST_F(EntryDialogTest, InfoButtonOpensTheRulesOfTheLevelsKind) {
    struct Case {
        const char* level;
        int kind;
        const char* picture;
    };
    for (const Case& c : {Case{"101", 2, "tongGuan.png"}, Case{"122", 3, "shuZi.png"}, Case{"137", 4, "lunKuo.png"},
                          Case{"150", 5, "anJian.png"}}) {
        SCOPED_TRACE(c.level);
        TaskMissionDialog* dialog = open(c.level);
        TaskMissionComponent* panel = dialog->getComponent();
        EXPECT_EQ(panel->getIntroKind(), c.kind);
        // The mapping is asked with the kind from the table, not the one from the panel. Kind 2
        // has to give "sbResources/TaskMissionComponent/tongGuan.png" whatever level 101 reports.
        EXPECT_EQ(TaskMissionComponent::infoPictureFor(c.kind), std::string("sbResources/TaskMissionComponent/") + c.picture);
        tapOn(panel->getInfoButton());
        seconds(1);
        ASSERT_NE(find<IntroduceBoxDialog>(dialog), nullptr) << "the info button opens nothing";
        EXPECT_TRUE(panel->getInfoButton()->isEnabled());
        // The dialog is taken out and a frame is run before the next level opens, so the four
        // cases never stack their dialogs on each other.
        dialog->removeFromParentAndCleanup(true);
        backend->step(1);
    }
}

TEST_F(EntryDialogTest, ShowsTitleAndOneRowPerConditionLine) {
    // A level with both extra conditions: three lines, the most there are.
    GuanKa* level = nullptr;
    // The level map is walked directly below instead of through getone, so loading it is asked for
    // first.
    GuanKa::init_from_db();
    for (const auto& [id, record] : GuanKa::dicGuanKa) {
        // Two extra conditions plus the main one make the three lines. Which level is met first
        // depends on the map's order, so everything expected below is read from the level found
        // and not written out.
        if (record->conditions.size() == 2) {
            level = record.get();
            break;
        }
    }
    // If no level has two extra conditions the pointer is still null, and the test has to stop
    // here before it is dereferenced.
    ASSERT_NE(level, nullptr);
    const std::vector<std::string> lines = level->getContionDesc();
    ASSERT_EQ(lines.size(), 3u);
    TaskMissionDialog* dialog = open(level->id);
    TaskMissionComponent* panel = dialog->getComponent();
    EXPECT_TRUE(maptest::showsText(panel, level->get_Ret_Title()));
    const auto& rows = panel->getConditionRows();
    // A fatal check, because the loop below uses one index for both the rows and the lines.
    ASSERT_EQ(rows.size(), lines.size());
    const float h = panel->getBackground()->getContentSize().height;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Row places scale with the background: the first at 350/546 of its height, each further
        // one 70/546 lower. With a height of 546 the three rows sit at 350, 280 and 210.
        EXPECT_NEAR(rows[i]->getPosition().y, h * 350 / 546 - static_cast<float>(i) * h * 70 / 546, 0.01f);
        EXPECT_TRUE(maptest::showsText(rows[i], lines[i])) << i;
    }
    // An ordinary level has its main condition only.
    TaskMissionDialog* plain = open("101");
    // The three-line dialog is still in the scene at this point, so the rows are counted through
    // the new dialog's own pointer and not by a search.
    EXPECT_EQ(plain->getComponent()->getConditionRows().size(), 1u);
}

TEST_F(EntryDialogTest, OkStartsTheRoundOfTheLevel) {
    TaskMissionDialog* dialog = open("101");
    ASSERT_TRUE(dialog->getComponent()->getOkButton()->isVisible());
    tapOn(dialog->getComponent()->getOkButton());
    backend->step(2);
    // The report carries the level's indexNumber as map_id beside the level id, and it must go out
    // exactly once for one press.
    EXPECT_EQ(sent("start_queding_guanka,mission_id:101,map_id:" + GuanKa::getone("101")->indexNumber), 1);
    // Through the loading screen into the round.
    EXPECT_NE(dynamic_cast<LoadingScene*>(eng::Director::getInstance()->getRunningScene()), nullptr);
    // The round does not start directly: two frames after the tap the loading scene is running,
    // and only after this wait has FindScene taken its place. A dynamic_cast to the wrong scene
    // type gives null, which is what both checks rely on.
    backend->runFor(3);
    EXPECT_NE(dynamic_cast<FindScene*>(eng::Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_EQ(Config::selectedGuankaId, "101");
}

// The marker notice works as a pair: opening the dialog posts "true" once, and leaving it posts
// "false" once. If the second were lost, the map would be left with its markers hidden.
TEST_F(EntryDialogTest, CloseLeavesAndShowsTheMarkersAgain) {
    TaskMissionDialog* dialog = open("101");
    EXPECT_EQ(notices->count("HIDE_MAP_BIG_MISSION", "true"), 1);
    tapOn(dialog->getComponent()->getCloseButton());
    // The exit is animated. The dialog must still be there 0.2 s after the tap and be gone at 0.7
    // s, so the two waits bracket its end.
    seconds(0.2);
    EXPECT_NE(find<TaskMissionDialog>(), nullptr) << "gone before its exit";
    seconds(0.5);
    EXPECT_EQ(find<TaskMissionDialog>(), nullptr);
    EXPECT_EQ(notices->count("HIDE_MAP_BIG_MISSION", "false"), 1);
    EXPECT_TRUE(bi.empty());
}

// Fixture for the unlock bubble. Stations go on the map layer, the dialog goes on the scene above
// them, and each test sets keys, gold, lives and the player's level before opening, since the
// dialog reads them to decide what to offer.
class UnlockTest : public MapDialogTest {
protected:
    void SetUp() override {
        MapDialogTest::SetUp();
        user = UserData::sharedUserData();
    }
    // A station at a window point, on the map layer under the dialog.
    FakeStation* stationAt(const eng::Vec2& at) {
        FakeStation* station = FakeStation::create(at);
        under->addChild(station);
        return station;
    }
    // A null station stands for a level opened without a map marker. Price, lock state and the
    // station's flags have to be set before this call; by its return 0.6 s have passed and the
    // bubble can be tapped.
    AwardLevelUnlock* open(const std::string& levelId, AwardStation* station, eng::Node* cell = nullptr) {
        AwardLevelUnlock* dialog = AwardLevelUnlock::create();
        dialog->initialize(levelId, station, cell);
        scene->addChild(dialog, 100);
        seconds(0.6);
        return dialog;
    }
    // Puts the player in the theme of `levelId`.
    void standAt(const std::string& levelId) {
        user->atId = levelId;
    }
    UserData* user = nullptr;
};

// The centre is (400, 240). Being right of it counts 2 and being above it counts 1, so (700, 100)
// gives 2 and (700, 400) gives 3. A point exactly on the centre lines still belongs to the lower
// left, quadrant 0, while (401, 241) is already 3.
TEST_F(UnlockTest, QuadrantsOfTheWindow) {
    const eng::Size window(800, 480);
    struct Case {
        eng::Vec2 at;
        int quadrant;
    };
    for (const Case& c : {Case{{100, 100}, 0}, Case{{400, 240}, 0}, Case{{100, 400}, 1}, Case{{700, 100}, 2},
                          Case{{700, 400}, 3}, Case{{401, 241}, 3}}) {
        EXPECT_EQ(windowQuadrant(c.at, window), c.quadrant) << c.at.x << "," << c.at.y;
    }
}

TEST_F(UnlockTest, BubbleOpensTowardsTheMiddleOfTheWindow) {
    standAt("126");
    struct Case {
        eng::Vec2 at;
        bool flipped;
        eng::Vec2 bubbleAnchor;
    };
    // x decides the side and the flip of the arrow, y decides the anchor height. At (150, 120) the
    // arrow is flipped and the bubble hangs by its left edge at 0.3 of its height; at (650, 380)
    // it hangs by its right edge at 0.7.
    for (const Case& c : {Case{{150, 120}, true, {0, 0.3f}}, Case{{150, 380}, true, {0, 0.7f}},
                          Case{{650, 120}, false, {1, 0.3f}}, Case{{650, 380}, false, {1, 0.7f}}}) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        AwardLevelUnlock* dialog = open("126", stationAt(c.at));
        AwardLevelUnlockSubDialog* sub = dialog->getSubDialog();
        ASSERT_NE(sub->getBubble(), nullptr);
        EXPECT_EQ(sub->getArrow()->isFlipX(), c.flipped);
        EXPECT_EQ(sub->getBubble()->getAnchorPoint(), c.bubbleAnchor);
        const eng::Rect box = sub->getBubble()->boundingBox();
        // The arrow fills the gap between station and bubble, so the near edge of the bubble is
        // one arrow width away from the station. For the station at x 150 the left edge has to be
        // at 150 plus that width.
        const float aw = sub->getArrow()->getContentSize().width;
        if (c.flipped) {
            EXPECT_NEAR(box.getMinX(), c.at.x + aw, 0.01f) << "extends to the right";
        } else {
            EXPECT_NEAR(box.getMaxX(), c.at.x - aw, 0.01f) << "extends to the left";
        }
        // The station is 100 points high: the bubble's anchor sits 50 below.
        EXPECT_NEAR(sub->getBubble()->getPosition().y, c.at.y - 50, 0.01f);
        dialog->removeFromParentAndCleanup(true);
    }
}

TEST_F(UnlockTest, HiddenLevelWithEnoughKeysPaysThemAndAnnouncesTheLevel) {
    standAt("126");
    GuanKa* level = GuanKa::getone("126");
    // The payment only means something for a level that starts shut, so an open one ends the test
    // here.
    ASSERT_TRUE(level->islocked());
    // Two keys above the price make the amount taken visible: exactly 2 must be left, neither 0
    // nor the full sum.
    user->setAttrValue(UserData::KEY, level->needKey + 2);
    FakeStation* station = stationAt({300, 200});
    AwardLevelUnlock* dialog = open("126", station);
    ExtMenuItemImage* unlock = dialog->getSubDialog()->getUnlockButton();
    ASSERT_TRUE(unlock->isEnabled());
    EXPECT_FALSE(dialog->getSubDialog()->getComeInButton()->isVisible());
    tapOn(unlock);
    EXPECT_EQ(user->getAttrValue(UserData::KEY), 2);
    EXPECT_FALSE(level->islocked());
    // One payment has to reach four places: the level's lock, the notice for the map effect, the
    // station, and the selected level id. The dialog then leaves by itself.
    EXPECT_EQ(notices->count("SHOW_HIDDEN_EFFECT", "true"), 1);
    EXPECT_EQ(station->opened, 1);
    EXPECT_EQ(Config::selectedGuankaId, "126");
    EXPECT_EQ(find<AwardLevelUnlock>(), nullptr);
}

// One key below the price is the nearest case that must fail. Here the button is disabled and the
// dialog stays open, unlike a gift level short of gold, where the press closes it.
TEST_F(UnlockTest, HiddenLevelWithTooFewKeysCannotBeOpened) {
    standAt("126");
    GuanKa* level = GuanKa::getone("126");
    user->setAttrValue(UserData::KEY, level->needKey - 1);
    FakeStation* station = stationAt({300, 200});
    AwardLevelUnlock* dialog = open("126", station);
    AwardLevelUnlockSubDialog* sub = dialog->getSubDialog();
    EXPECT_FALSE(sub->getUnlockButton()->isEnabled());
    ASSERT_NE(sub->getShade(), nullptr);
    // The grey picture lies over the whole key button, so it reads as shut.
    const eng::Rect shade = sub->getShade()->boundingBox();
    const eng::Rect button = sub->getUnlockButton()->boundingBox();
    // The left and right ends of the button are tested at mid-height; the shade covers its whole
    // width only if it holds both.
    EXPECT_TRUE(shade.containsPoint({button.getMinX(), button.getMidY()}) &&
                shade.containsPoint({button.getMaxX(), button.getMidY()}))
        << "shade x " << shade.getMinX() << ".." << shade.getMaxX() << ", button x " << button.getMinX() << ".."
        << button.getMaxX();
    EXPECT_FALSE(sub->getComeInButton()->isVisible());
    tapOn(sub->getUnlockButton());
    EXPECT_EQ(user->getAttrValue(UserData::KEY), level->needKey - 1);
    EXPECT_TRUE(level->islocked());
    EXPECT_EQ(station->opened, 0);
    EXPECT_NE(find<AwardLevelUnlock>(), nullptr) << "a tap on the bubble closes nothing";
    // Without a station (from the list) the level stays shut too.
    dialog->unclockBtnOnClick();
    // The click handler was called directly, past the disabled button, so the lock also has to
    // hold in the handler and not just in the button's state.
    EXPECT_TRUE(level->islocked());
    EXPECT_EQ(notices->count("SHOW_HIDDEN_EFFECT"), 0);
}

TEST_F(UnlockTest, OpenHiddenLevelIsEnteredAndNeedsALife) {
    standAt("126");
    GuanKa* level = GuanKa::getone("126");
    user->setAttrValue(UserData::KEY, level->needKey);
    // unlock() takes the price itself: with exactly needKey keys the count drops to 0. The rounds
    // below then show that entering needs none.
    level->unlock();
    ASSERT_EQ(user->getAttrValue(UserData::KEY), 0);
    struct Case {
        int lives;
        const char* notice;
    };
    // The two cases post different notices, so each count of 1 belongs to its own round. With 3
    // lives the ready panel is asked for, with 0 the lives dialog, and the unlock dialog closes
    // either way.
    for (const Case& c : {Case{3, "SHOW_READY_TO_FIND_PANEL_NORMAL"}, Case{0, "SHOW_LIFEUPING_DIALOG"}}) {
        user->setAttrValue(UserData::LIFE, c.lives);
        AwardLevelUnlock* dialog = open("126", stationAt({300, 200}));
        ExtMenuItemImage* comeIn = dialog->getSubDialog()->getComeInButton();
        ASSERT_TRUE(comeIn->isVisible());
        EXPECT_FALSE(dialog->getSubDialog()->getUnlockButton()->isVisible());
        tapOn(comeIn);
        EXPECT_EQ(notices->count(c.notice, "false"), 1) << c.notice;
        EXPECT_EQ(find<AwardLevelUnlock>(), nullptr);
    }
    EXPECT_EQ(user->getAttrValue(UserData::KEY), 0) << "an open level costs nothing";
}

TEST_F(UnlockTest, HiddenLevelOfAThemeAheadShowsOnlyWhereToFindIt) {
    standAt("101");
    AwardLevelUnlock* dialog = open("126", stationAt({300, 200}));
    AwardLevelUnlockSubDialog* sub = dialog->getSubDialog();
    ASSERT_NE(sub->getBubble(), nullptr);
    // For a theme not reached yet the buttons are not built at all, so the getters give null where
    // other tests find a hidden button. Code that uses them has to check for that.
    EXPECT_EQ(sub->getUnlockButton(), nullptr);
    EXPECT_EQ(sub->getComeInButton(), nullptr);
    // A tap on the bubble does nothing; one beside it closes the dialog.
    backend->tap(worldOf(sub->getBubble()));
    backend->step(1);
    EXPECT_NE(find<AwardLevelUnlock>(), nullptr);
    backend->tap({790, 10});
    backend->step(1);
    EXPECT_EQ(find<AwardLevelUnlock>(), nullptr);
}

// Gold equal to the price is enough, so the balance ends at exactly 0. The notice carries the
// level id, by which its receiver knows which level to play.
TEST_F(UnlockTest, GiftLevelWithExactlyItsGoldIsOpenedAndPlayed) {
    standAt("115");
    GuanKa* level = GuanKa::getone("115");
    // Locked explicitly, so the result does not depend on the state the level was loaded with.
    level->lock();
    user->setAttrValue(UserData::GOLD, level->needGold);
    FakeStation* station = stationAt({600, 300});
    station->gift = true;
    AwardLevelUnlock* dialog = open("115", station);
    tapOn(dialog->getSubDialog()->getUnlockButton());
    EXPECT_EQ(user->getAttrValue(UserData::GOLD), 0);
    EXPECT_FALSE(level->islocked());
    EXPECT_EQ(station->opened, 1);
    EXPECT_EQ(notices->count("SHOW_AWARD_LEVEL", "115"), 1);
    EXPECT_EQ(find<AwardLevelUnlock>(), nullptr);
}

// A double or triple click on the unlock button pays once, in keys or gold.
TEST_F(UnlockTest, RapidPressesOnUnlockPayOnce) {
    struct Case {
        const char* level;
        bool gift;
    };
    for (const Case& c : {Case{"126", false}, Case{"115", true}}) {
        SCOPED_TRACE(c.level);
        standAt(c.level);
        GuanKa* level = GuanKa::getone(c.level);
        level->lock();
        // Three prices plus 3 are enough to pay three times, so a repeated charge would show. For
        // a price of 4 that is 15, and one payment must leave 11. The currency that is not asked
        // for has to keep its full amount.
        user->setAttrValue(UserData::KEY, 3 * level->needKey + 3);
        user->setAttrValue(UserData::GOLD, 3 * level->needGold + 3);
        FakeStation* station = stationAt({300, 200});
        station->gift = c.gift;
        AwardLevelUnlock* dialog = open(c.level, station);
        // The position is taken once, before the first press. That press can close the dialog and
        // take the button with it, so the later taps must not go through the button again.
        const eng::Vec2 at = worldOf(dialog->getSubDialog()->getUnlockButton());
        for (int i = 0; i < 3; ++i) {
            backend->tap(at);
            backend->step(1);
            seconds(0.05);
        }
        EXPECT_EQ(user->getAttrValue(UserData::KEY), c.gift ? 3 * level->needKey + 3 : 2 * level->needKey + 3);
        EXPECT_EQ(user->getAttrValue(UserData::GOLD), c.gift ? 2 * level->needGold + 3 : 3 * level->needGold + 3);
        EXPECT_EQ(station->opened, 1);
        seconds(1);
    }
}

TEST_F(UnlockTest, GiftLevelShortOfGoldOpensNothing) {
    standAt("115");
    GuanKa* level = GuanKa::getone("115");
    level->lock();
    user->setAttrValue(UserData::GOLD, level->needGold - 1);
    FakeStation* station = stationAt({600, 300});
    station->gift = true;
    AwardLevelUnlock* dialog = open("115", station);
    tapOn(dialog->getSubDialog()->getUnlockButton());
    EXPECT_EQ(user->getAttrValue(UserData::GOLD), level->needGold - 1);
    EXPECT_TRUE(level->islocked());
    EXPECT_EQ(station->opened, 0);
    EXPECT_EQ(notices->count("SHOW_AWARD_LEVEL"), 0);
    // A gift level that cannot be paid for still closes the dialog on the press, with gold, lock
    // and station unchanged.
    EXPECT_EQ(find<AwardLevelUnlock>(), nullptr);
}

TEST_F(UnlockTest, StationStillLockingClosesWithoutPaying) {
    standAt("115");
    GuanKa* level = GuanKa::getone("115");
    level->lock();
    user->setAttrValue(UserData::GOLD, 5000);
    FakeStation* station = stationAt({600, 300});
    station->gift = true;
    // With the station's effect not over, the press must only close the dialog. The level stays
    // locked and the 5000 gold stays whole.
    station->effectOver = false;
    AwardLevelUnlock* dialog = open("115", station);
    tapOn(dialog->getSubDialog()->getUnlockButton());
    EXPECT_EQ(user->getAttrValue(UserData::GOLD), 5000);
    EXPECT_TRUE(level->islocked());
    EXPECT_EQ(find<AwardLevelUnlock>(), nullptr);
}

// The same purchase with a real map station in place of the fake one, which shows that the dialog
// gets its position and its opening call through the shared station interface.
TEST_F(UnlockTest, AWorldMapStationIsPointedAtAndOpened) {
    standAt("115");
    GuanKa* level = GuanKa::getone("115");
    level->lock();
    user->setAttrValue(UserData::GOLD, level->needGold);
    auto point = eng::RefPtr<MapPoint>(new MapPoint(MapPoint::CATY_GIFT, "115", PointF{620, 120}));
    // The RefPtr holds a reference of its own, so the one that came with new is given back here.
    // After that the RefPtr alone keeps the point alive.
    point->release();
    MapBackGuankaMissions* station = MapBackGuankaMissions::create(point.get(), Theme::getone(level->theme));
    ASSERT_NE(station, nullptr);
    station->setPosition(620, 120);
    under->addChild(station);
    seconds(1);
    ASSERT_TRUE(station->getIsRewardMisstion());
    AwardLevelUnlock* dialog = AwardLevelUnlock::create();
    dialog->initialize("115", station, nullptr);
    scene->addChild(dialog, 100);
    seconds(0.6);
    // x 620 is right of 400 and y 120 is below 240, so the real station has to land in quadrant 2.
    EXPECT_EQ(dialog->getSubDialog()->getQuadrant(), 2);
    tapOn(dialog->getSubDialog()->getUnlockButton());
    EXPECT_EQ(user->getAttrValue(UserData::GOLD), 0);
    EXPECT_FALSE(level->islocked());
    EXPECT_EQ(notices->count("SHOW_AWARD_LEVEL", "115"), 1);
    EXPECT_EQ(find<AwardLevelUnlock>(), nullptr);
    seconds(2);  // the station's opening effect plays out
}

// With neither a hidden nor a gift level there is nothing to offer. No bubble is built, so even a
// tap in the very middle of the window counts as one beside it and closes the dialog.
TEST_F(UnlockTest, OrdinaryLevelHasNoBubbleAndClosesOnTheFirstTap) {
    AwardLevelUnlock* dialog = open("101", nullptr);
    EXPECT_EQ(dialog->getSubDialog()->getBubble(), nullptr);
    backend->tap({400, 240});
    backend->step(1);
    EXPECT_EQ(find<AwardLevelUnlock>(), nullptr);
}

}  // namespace
