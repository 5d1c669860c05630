// The traffic overview and path, and the two announcement boxes of the map.

#include "MapDialogTestEnv.h"

#include "View/Dialog/AnnouncementBoxes.h"
#include "View/Dialog/ExtMenuItemImage.h"
#include "View/Dialog/TrafficDialogs.h"
#include "View/FindCore/FindScene.h"
#include "View/Scene/LoadingScene.h"
#include "services/events/EDataSaveType.h"
#include "data/Config.h"
#include "data/GuanKa.h"
#include "data/Item.h"
#include "data/Theme.h"

using maptest::MapDialogTest;

namespace {

// The map's traffic themes: 10 with three stops, 332 to 334, and 4 with two.
const std::vector<std::string> THEME10 = {"332", "333", "334"};

// Fixture for the traffic dialogs, with helpers to place the player along theme 10 and to open a
// dialog on the map.
class TrafficTest : public MapDialogTest {
protected:
    void SetUp() override {
        MapDialogTest::SetUp();
        user = UserData::sharedUserData();
        // The tests rely on these three ids, so a changed level table fails here rather than in
        // some later check.
        ASSERT_EQ(GuanKa::get_traffics("10"), THEME10);
    }
    // The player stands at the first stop with `passed` stops done.
    void standAtStop(int passed) {
        // The position is set first and the stops are then passed in order. passed may be at most
        // 3, the number of ids in THEME10.
        user->atId = THEME10[0];
        for (int i = 0; i < passed; ++i) user->onPass(THEME10[static_cast<std::size_t>(i)]);
    }
    // Opens either traffic dialog the way the map holds it, at depth 200, and waits a second for
    // its entrance. The returned pointer is not retained, so it is good only until the dialog
    // closes.
    template <class Dialog>
    Dialog* open(const std::string& theme) {
        Dialog* dialog = Dialog::create();
        dialog->initialize(Theme::getone(theme));
        under->addChild(dialog, 200);
        seconds(1);
        return dialog;
    }
    UserData* user = nullptr;
};

TEST_F(TrafficTest, OverviewSellsTheTicketWhileStopsAreLeft) {
    standAtStop(0);
    dialogtest::EventCounter bought(EVENT_TRAFFIC_BOUGHT);
    TrafficIndexDialog* dialog = open<TrafficIndexDialog>("10");
    ASSERT_NE(dialog->getBuyButton(), nullptr);
    ASSERT_NE(dialog->getPlayButton(), nullptr);
    EXPECT_EQ(dialog->getRideOnButton(), nullptr);
    // The title is put together from three parts: the lead-in text, the theme's own ticket name
    // and the closing text.
    const std::string need = maptest::text("TrafficIndexDialog_i_need") + Theme::getone("10")->ticket +
                             maptest::text("TrafficIndexDialog_one_ticket");
    EXPECT_EQ(dialog->getTitle()->getString(), need);
    tapOn(dialog->getBuyButton());
    EXPECT_EQ(pays, std::vector<std::string>{"1,7,6"});
    // The click is reported before the payment is answered; the purchase itself has its own
    // report, which is checked after the answer.
    EXPECT_EQ(sent("buy_Bus_ticket_Click,"), 1);
    paySucceeds();
    seconds(1);
    EXPECT_EQ(sent("buy_Bus_ticket,"), 1);
    // The ticket passes the stops before the last one, here 332 and 333. The last, 334, stays open
    // and becomes both the player's place and the selected level.
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(user->isPassed(THEME10[static_cast<std::size_t>(i)])) << THEME10[i];
    EXPECT_FALSE(user->isPassed("334"));
    EXPECT_EQ(user->getAtId(), "334") << "the last stop is played";
    EXPECT_EQ(Config::selectedGuankaId, "334");
    EXPECT_EQ(bought.count, 1);
    EXPECT_EQ(find<TrafficIndexDialog>(), nullptr);
    EXPECT_EQ(notices->count("HIDE_MAP_BIG_MISSION", "false"), 1);
}

TEST_F(TrafficTest, FailedOrDoubledAnswersPassNothingMore) {
    standAtStop(0);
    TrafficIndexDialog* dialog = open<TrafficIndexDialog>("10");
    tapOn(dialog->getBuyButton());
    // A failed payment changes nothing: no stop is passed, and the same dialog stays open with its
    // buy button ready for another try.
    payFails();
    seconds(1);
    EXPECT_FALSE(user->isPassed("332"));
    EXPECT_EQ(find<TrafficIndexDialog>(), dialog);
    EXPECT_TRUE(dialog->getBuyButton()->isVisible());
    // Unanswered and closed: a late answer passes nothing.
    tapOn(dialog->getBuyButton());
    // Makes sure the payment is really pending, since otherwise closing would not test a late
    // answer.
    ASSERT_TRUE(dialog->isWaitingForPayment());
    tapOn(dialog->getCloseButton());
    seconds(0.6);
    EXPECT_EQ(find<TrafficIndexDialog>(), nullptr);
    paySucceeds();
    seconds(0.5);
    EXPECT_FALSE(user->isPassed("332"));
    EXPECT_EQ(sent("buy_Bus_ticket,"), 0);
}

TEST_F(TrafficTest, RapidPressesOnTheTicketAreOnePurchase) {
    standAtStop(0);
    TrafficIndexDialog* dialog = open<TrafficIndexDialog>("10");
    // The success arrives after the first tap, so the second and third hit a dialog that is
    // already paid but not yet gone. The waits of 0.05 s keep the taps within that time.
    for (int i = 0; i < 3; ++i) {
        tapOn(dialog->getBuyButton());
        if (i == 0) paySucceeds();
        seconds(0.05);
    }
    EXPECT_EQ(pays, std::vector<std::string>{"1,7,6"});
    EXPECT_EQ(sent("buy_Bus_ticket_Click,"), 1);
    // The stops are passed when the answer arrives, without waiting for the dialog to close; the
    // second that follows is for the closing and the report.
    EXPECT_EQ(user->getAtId(), "334") << "passed with the answer";
    seconds(1);
    EXPECT_EQ(sent("buy_Bus_ticket,"), 1);
}

TEST_F(TrafficTest, APlayTapRightAfterAPaidTicketDoesNotLoseTheTicket) {
    standAtStop(0);
    dialogtest::EventCounter bought(EVENT_TRAFFIC_BOUGHT);
    TrafficIndexDialog* dialog = open<TrafficIndexDialog>("10");
    tapOn(dialog->getBuyButton());
    paySucceeds();
    // This tap falls between the payment and the closing of the overview. It must not open the
    // path, and the stops and the event must come through as if it had not happened.
    tapOn(dialog->getPlayButton());
    seconds(1);
    EXPECT_TRUE(user->isPassed("332"));
    EXPECT_TRUE(user->isPassed("333"));
    EXPECT_EQ(user->getAtId(), "334");
    EXPECT_EQ(bought.count, 1);
    EXPECT_EQ(find<TrafficGoDialog>(), nullptr) << "the paid ticket closes the overview instead";
}

TEST_F(TrafficTest, AllStopsDoneRidesOn) {
    // Theme 4 has the two stops 150 and 151. With both passed there is no ticket left to sell, so
    // the buy button is missing and the ride-on button takes its place.
    user->atId = "150";
    user->onPass("150");
    user->onPass("151");
    dialogtest::EventCounter moved(EVENT_MOVE_TO_NEXT);
    TrafficIndexDialog* dialog = open<TrafficIndexDialog>("4");
    EXPECT_EQ(dialog->getBuyButton(), nullptr);
    EXPECT_EQ(dialog->getTitle()->getString(), maptest::text("TrafficIndexDialog_i_go"));
    ASSERT_NE(dialog->getRideOnButton(), nullptr);
    tapOn(dialog->getRideOnButton());
    EXPECT_EQ(moved.count, 1);
    EXPECT_EQ(find<TrafficIndexDialog>(), nullptr);
}

TEST_F(TrafficTest, PlayOpensThePathAndBackTheOverview) {
    standAtStop(0);
    TrafficIndexDialog* dialog = open<TrafficIndexDialog>("10");
    tapOn(dialog->getPlayButton());
    TrafficGoDialog* path = find<TrafficGoDialog>();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(find<TrafficIndexDialog>(), nullptr);
    // The path replaces the overview under the same parent and at the same depth, so it covers the
    // map just as the overview did.
    EXPECT_EQ(path->getParent(), under);
    EXPECT_EQ(path->getZOrder(), 200);
    seconds(1);
    // The back button is found as the first child of the path's menu, so this test depends on the
    // order in which the menu is filled.
    eng::Node* back = path->getMenu()->getChildren().front();
    tapOn(back);
    EXPECT_EQ(find<TrafficGoDialog>(), nullptr);
    EXPECT_NE(find<TrafficIndexDialog>(), nullptr);
}

TEST_F(TrafficTest, PathDrawsThePassedCurrentAndNextStops) {
    // One row per number of passed stops, with the parts of the path that should be drawn for it.
    struct Case {
        int passed;
        bool passedStop, nextStop, upArrow;
    };
    // i = 0: no passed stop, the next one drawn; the last stop: no next one.
    for (const Case& c : {Case{0, false, true, true}, Case{1, true, true, true}, Case{2, true, false, false}}) {
        // The cases have to rise, because nothing in the loop takes back stops passed in an
        // earlier round. The trace names the failing case.
        SCOPED_TRACE(c.passed);
        user->atId = THEME10[0];
        standAtStop(c.passed);
        TrafficGoDialog* path = open<TrafficGoDialog>("10");
        EXPECT_EQ(path->getPassedStop() != nullptr, c.passedStop);
        EXPECT_EQ(path->getNextStop() != nullptr, c.nextStop);
        EXPECT_EQ(path->getUpArrow() != nullptr, c.upArrow);
        // The title counts passed stops out of three, for example "(1/3)" in the second case.
        EXPECT_EQ(path->getTitle()->getString(),
                  maptest::text("TrafficIndexDialog_jindu_title") + "(" + std::to_string(c.passed) + "/3)");
        EXPECT_EQ(path->getLockSprite(), nullptr) << "the lock opens once the panel is in";
        path->removeFromParentAndCleanup(true);
        backend->step(1);
    }
}

TEST_F(TrafficTest, StartPlaysTheCurrentStop) {
    // With 332 passed the current stop is 333, which is the level that must be selected in the
    // end.
    standAtStop(1);
    TrafficGoDialog* path = open<TrafficGoDialog>("10");
    tapOn(path->getStartButton());
    backend->step(2);
    // Through the loading screen into the round.
    EXPECT_NE(dynamic_cast<LoadingScene*>(eng::Director::getInstance()->getRunningScene()), nullptr);
    // Ten seconds are enough for the loading screen to give way to the round.
    backend->runFor(10);
    EXPECT_NE(dynamic_cast<FindScene*>(eng::Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_EQ(Config::selectedGuankaId, "333");
}

// This test has no fixture, so it sets the content root itself; the texts could not be looked up
// before that.
TEST(TaskLineTest, StopsAboveSixShowOnlyTheCommonText) {
    auto& files = eng::FileUtils::getInstance();
    files.setContentRoot(SHARPEYES_CONTENT_DIR);
    const std::string common = maptest::text("TrafficIndexDialog_task");
    eng::LabelTTF* first = get_task_ttf(0, eng::Size(70, 70));
    // The index counts from zero and the keys from one: index 0 shows task_1 and index 5 shows
    // task_6. Index 6 and the negative index fall outside and leave just the common text.
    EXPECT_EQ(first->getString(), common + maptest::text("TrafficIndexDialog_task_1"));
    // The line hangs below its stop by 0.17 of the height: 0.17 * 70 = 11.9 points.
    EXPECT_NEAR(first->getPosition().y, -0.17f * 70, 0.01f);
    EXPECT_EQ(get_task_ttf(5, eng::Size(70, 70))->getString(), common + maptest::text("TrafficIndexDialog_task_6"));
    EXPECT_EQ(get_task_ttf(6, eng::Size(70, 70))->getString(), common);
    EXPECT_EQ(get_task_ttf(-1, eng::Size(70, 70))->getString(), common);
}

class AnnouncementTest : public MapDialogTest {};

TEST_F(AnnouncementTest, HiddenLevelBoxShowsStepByStepAndHandsOver) {
    UserData::sharedUserData()->atId = "130";
    Config::selectedGuankaId = "126";
    FindHiddenMissionBox* box = FindHiddenMissionBox::create();
    box->initialize();
    under->addChild(box, 200);
    EXPECT_EQ(notices->count("HIDE_MAP_BIG_MISSION", "true"), 1);
    EXPECT_EQ(box->getGiftType(), "atom");
    // The same figure that percentForTheme gives for theme 3.
    EXPECT_EQ(box->getPercent(), "1.9%");
    backend->step(1);
    // The box builds up in steps: no title after one frame, the title but no button after about
    // 0.7 s, and the button after about 1.9 s.
    EXPECT_FALSE(maptest::showsText(box, maptest::text("FindHiddenMissionBox_TitleTTF")));
    seconds(0.7);
    EXPECT_TRUE(maptest::showsText(box, maptest::text("FindHiddenMissionBox_TitleTTF")));
    EXPECT_FALSE(box->getGoodButton()->isVisible());
    seconds(1.2);
    ASSERT_TRUE(box->getGoodButton()->isVisible());
    // With no lives left the button cannot lead into the level, so it asks for the lives dialog
    // instead.
    UserData::sharedUserData()->setAttrValue(UserData::LIFE, 0);
    tapOn(box->getGoodButton());
    EXPECT_EQ(find<FindHiddenMissionBox>(), nullptr);
    EXPECT_EQ(notices->count("SHOW_LIFEUPING_DIALOG", "false"), 1);
    EXPECT_EQ(notices->count("HIDE_MAP_BIG_MISSION", "false"), 0) << "the next dialog takes over";
}

TEST_F(AnnouncementTest, PercentIsKnownForThreeAndSevenOnly) {
    EXPECT_EQ(FindHiddenMissionBox::percentForTheme("3"), "1.9%");
    EXPECT_EQ(FindHiddenMissionBox::percentForTheme("7"), "0.8%");
    // A theme without a known figure gives an empty string rather than a number.
    EXPECT_EQ(FindHiddenMissionBox::percentForTheme("11"), "");
}

// Counts the callbacks of the new theme box; it is an eng::Ref so that it can be the target.
class Called : public eng::Ref {
public:
    void call() { ++count; }
    int count = 0;
};

TEST_F(AnnouncementTest, NewThemeBoxCountsTheThemesPicturesAndCallsBack) {
    // Pins the picture count of one theme in the real data; the check further down compares the
    // box with the item table instead.
    EXPECT_EQ(NewThemeOpenBox::newItemCount("6"), 28);
    Config::selectedGuankaId = "107";  // the last level of theme 1
    UserData::sharedUserData()->atId = "107";
    Called called;
    NewThemeOpenBox* box = NewThemeOpenBox::create();
    box->initialize(&called, callfunc_selector(Called::call));
    under->addChild(box, 200);
    // The box announces the theme of the level that follows the selected one, not the theme of 107
    // itself.
    EXPECT_EQ(box->getThemeId(), GuanKa::getone(GuanKa::getone("107")->nextid)->theme);
    EXPECT_EQ(box->getItemCount(), static_cast<int>(Item::get_Theme_Items(box->getThemeId()).size()));
    seconds(1.5);
    // The button is still hidden at 1.5 s and must be there at 3.5 s.
    EXPECT_FALSE(box->getGoButton()->isVisible());
    seconds(2);
    ASSERT_TRUE(box->getGoButton()->isVisible());
    // The number must stand in a label of its own, since showsText is given nothing but the
    // digits.
    EXPECT_TRUE(maptest::showsText(box, std::to_string(box->getItemCount())));
    tapOn(box->getGoButton());
    EXPECT_EQ(called.count, 1);
    EXPECT_EQ(sent("do_shuang,"), 1);
    EXPECT_EQ(find<NewThemeOpenBox>(), nullptr);
    // This box brings the mission display back when it closes, unlike the hidden level box, which
    // leaves that to the dialog that follows it.
    EXPECT_EQ(notices->count("HIDE_MAP_BIG_MISSION", "false"), 1);
}

}  // namespace
