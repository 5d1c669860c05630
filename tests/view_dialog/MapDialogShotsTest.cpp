// Every map dialog drawn over a plain map-coloured screen with the shipped
// pictures and texts: each must cover a good part of the screen with its own
// pixels. With SHARPEYES_SHOT_DIR set the frames are written there as PNGs to
// be looked at.

#include "MapDialogTestEnv.h"

#include <cstdlib>

#include "View/Dialog/AnnouncementBoxes.h"
#include "View/Dialog/AwardLevelUnlock.h"
#include "View/Dialog/LifeUpingDialog.h"
#include "View/Dialog/ShopDialog.h"
#include "View/Dialog/TaskMissionDialog.h"
#include "View/Dialog/TrafficDialogs.h"
#include "View/FindCore/FindLayer.h"
#include "View/FindCore/FindScene.h"
#include "services/events/ComEventDispacher.h"
#include "data/Config.h"
#include "data/GuanKa.h"
#include "data/Theme.h"
#include "engine/base/Clock.h"

using maptest::FakeStation;
using maptest::MapDialogTest;

namespace {

// Both the backdrop painted in SetUp and the reference that coveredShare() compares against. The
// two must stay the same colour, or bare map would be counted as dialog.
const eng::Color3B MAP_COLOUR(110, 170, 120);

class MapDialogShotsTest : public MapDialogTest {
protected:
    // The base SetUp has to run first, because it creates `under`, the node that the backdrop and
    // the dialogs are hung on. The z-order of -1 keeps the backdrop behind them and is also the
    // mark by which clear() recognises it.
    void SetUp() override {
        MapDialogTest::SetUp();
        eng::LayerColor* map = eng::LayerColor::create(eng::Color4B(MAP_COLOUR.r, MAP_COLOUR.g, MAP_COLOUR.b, 255));
        under->addChild(map, -1);
        user = UserData::sharedUserData();
    }
    // LivesDialog pins the engine clock. Releasing it here, for whichever test ran, keeps a pinned
    // time from leaking into the next one even when an assertion has ended the test early.
    void TearDown() override {
        eng::Clock::release();
        MapDialogTest::TearDown();
    }
    // The share of the design area that is not the plain map colour.
    double coveredShare() {
        const eng::Image frame = backend->captureDesignArea();
        const std::uint8_t* p = frame.data();
        long differing = 0;
        const long total = static_cast<long>(frame.width()) * frame.height();
        // The frame is walked as four bytes a pixel. The first three are compared and the fourth
        // is ignored.
        for (long i = 0; i < total; ++i, p += 4) {
            // The differences of the three channels are added up, which leaves room for small
            // rounding in the drawing. A pixel of (114, 174, 124) differs by 4 + 4 + 4 = 12 and
            // still counts as map; (115, 174, 124) gives 13 and counts as covered.
            if (std::abs(p[0] - MAP_COLOUR.r) + std::abs(p[1] - MAP_COLOUR.g) + std::abs(p[2] - MAP_COLOUR.b) > 12) ++differing;
        }
        // An empty frame yields 0 instead of a division by zero, so it fails the threshold in
        // shot().
        return total ? static_cast<double>(differing) / static_cast<double>(total) : 0;
    }
    // Checks the frame shows the dialog and writes it when asked to.
    void shot(const std::string& name, double atLeast = 0.1) {
        // One more frame is run before measuring, so that changes made since the last step are
        // drawn. The coverage check runs with or without the folder variable; that variable only
        // decides whether a file is written too.
        backend->step(1);
        EXPECT_GE(coveredShare(), atLeast) << name << ": hardly anything drawn";
        if (const char* folder = std::getenv("SHARPEYES_SHOT_DIR")) {
            std::string error;
            EXPECT_TRUE(backend->screenshot(std::string(folder) + "/" + name + ".png", error)) << error;
        }
    }
    void clear() {
        // The loop runs over a copy of the child list, since removing a child changes the list it
        // would otherwise be walking.
        for (eng::Node* child : std::vector<eng::Node*>(under->getChildren())) {
            // Both conditions are needed to spare the backdrop alone: a colour layer at another
            // z-order belongs to a test and goes, stations included with the rest.
            if (dynamic_cast<eng::LayerColor*>(child) && child->getZOrder() == -1) continue;
            child->removeFromParentAndCleanup(true);
        }
        backend->step(1);
    }
    UserData* user = nullptr;
};

TEST_F(MapDialogShotsTest, EntryDialogs) {
    // Ordinary, number, line and security levels, and one with three condition lines.
    std::vector<std::string> levels = {"101", "122", "137", "150"};
    // The level table must be loaded before the loop below, which walks dicGuanKa directly to look
    // for a level with two conditions. It stops at the first one found; if there were none, the
    // four fixed levels would still be drawn.
    GuanKa::init_from_db();
    for (const auto& [id, record] : GuanKa::dicGuanKa) {
        if (record->conditions.size() == 2) {
            levels.push_back(id);
            break;
        }
    }
    for (const std::string& level : levels) {
        TaskMissionDialog* dialog = TaskMissionDialog::create();
        dialog->initialize(GuanKa::getone(level));
        under->addChild(dialog, 200);
        seconds(1.5);
        shot("entry_" + level);
        clear();
    }
}

TEST_F(MapDialogShotsTest, UnlockBubbles) {
    user->atId = "130";
    // Two columns and two rows, so the bubble is drawn for stations at the left and right and at
    // two heights. The index becomes the q number in the picture's name.
    const eng::Vec2 places[] = {{200, 130}, {200, 360}, {600, 130}, {600, 360}};
    for (int q = 0; q < 4; ++q) {
        user->setAttrValue(UserData::KEY, q == 1 ? 1 : 5);  // the second with too few keys
        FakeStation* station = FakeStation::create(places[q]);
        under->addChild(station);
        AwardLevelUnlock* dialog = AwardLevelUnlock::create();
        dialog->initialize("126", station, nullptr);
        under->addChild(dialog, 100);
        seconds(0.6);
        // The bubbles are held to half the default share, 0.05 instead of 0.1, as they need not
        // fill as much of the screen as a full dialog.
        shot("unlock_hidden_q" + std::to_string(q) + (q == 1 ? "_few_keys" : ""), 0.05);
        clear();
    }
    user->setAttrValue(UserData::GOLD, 5000);
    // Level 115 is locked explicitly, so the gift bubble is drawn for a level that is still to be
    // opened, whatever state its shared record was in.
    GuanKa::getone("115")->lock();
    FakeStation* station = FakeStation::create({560, 300});
    // FakeStation hands this flag out through getIsRewardMisstion(); the stations of the loop
    // above leave it false.
    station->gift = true;
    under->addChild(station);
    AwardLevelUnlock* gift = AwardLevelUnlock::create();
    gift->initialize("115", station, nullptr);
    under->addChild(gift, 100);
    seconds(0.6);
    shot("unlock_gift", 0.05);
    clear();
    // The same level 126 as in the loop, but with the player back at 101 instead of 130, to
    // picture the bubble for a theme not reached yet.
    user->atId = "101";
    AwardLevelUnlock* ahead = AwardLevelUnlock::create();
    ahead->initialize("126", FakeStation::create({300, 200}), nullptr);
    under->addChild(ahead, 100);
    seconds(0.6);
    shot("unlock_hidden_theme_ahead", 0.05);
}

TEST_F(MapDialogShotsTest, Traffic) {
    user->atId = "332";
    // Returns the dialog still on screen, so the first caller can press its buy button. Clearing
    // it away is left to the caller.
    auto overview = [&](const std::string& name) {
        TrafficIndexDialog* dialog = TrafficIndexDialog::create();
        dialog->initialize(Theme::getone("10"));
        under->addChild(dialog, 200);
        seconds(1);
        shot(name);
        return dialog;
    };
    TrafficIndexDialog* first = overview("traffic_overview_before_buying");
    // The press has to come before paySucceeds(): the pay call is merely recorded by the fixture,
    // and the answer is given by hand afterwards. The dialog is then opened afresh to show the
    // state after buying.
    first->buy_OnClick(nullptr);
    paySucceeds();
    seconds(1);
    clear();
    overview("traffic_overview_after_buying");
    clear();
    user->onPass("334");
    overview("traffic_overview_all_done");
    clear();
}

TEST_F(MapDialogShotsTest, TrafficPath) {
    // The first stop, then the last one (two of three passed).
    for (int passed = 0; passed <= 2; passed += 2) {
        // Set again in each round, so the second one starts from the same level as the first
        // before any stop is passed.
        user->atId = "332";
        for (int i = 0; i < passed; ++i) user->onPass(GuanKa::get_traffics("10")[static_cast<std::size_t>(i)]);
        const std::string name = passed == 0 ? "traffic_path_first_stop" : "traffic_path_last_stop";
        TrafficGoDialog* path = TrafficGoDialog::create();
        path->initialize(Theme::getone("10"));
        under->addChild(path, 200);
        // Two pictures of one dialog: the first 0.9 s after it is added, while it opens, the
        // second 1.5 s later.
        seconds(0.9);
        shot(name + "_opening");
        seconds(1.5);
        shot(name);
        clear();
    }
}

TEST_F(MapDialogShotsTest, AnnouncementBoxes) {
    user->atId = "130";
    // initialize() takes no level here, so the selected level has to be in place before the box is
    // created. The same goes for the new-theme box further down.
    Config::selectedGuankaId = "126";
    FindHiddenMissionBox* hidden = FindHiddenMissionBox::create();
    hidden->initialize();
    under->addChild(hidden, 200);
    seconds(2.2);
    shot("box_hidden_level");
    clear();
    Config::selectedGuankaId = "107";
    user->atId = "107";
    NewThemeOpenBox* theme = NewThemeOpenBox::create();
    theme->initialize(nullptr, nullptr);
    under->addChild(theme, 200);
    seconds(3.5);
    shot("box_new_theme");
}

TEST_F(MapDialogShotsTest, LivesDialog) {
    const double t0 = 1'800'000'000;
    // With the clock pinned, the countdown depends on t0 and not on the time of day the test is
    // run.
    eng::Clock::pin(t0);
    struct Case {
        int lives;
        const char* name;
    };
    for (const Case& c : {Case{0, "lives_none"}, Case{3, "lives_below_cap"}, Case{8, "lives_full"}}) {
        user->setAttrValue(UserData::LIFE, c.lives);
        // Below 8 lives the next one is due 62 s after the pinned time; at 8 there is none to wait
        // for, hence 0.
        user->setNextAddLifeTime(c.lives < 8 ? static_cast<int>(t0) + 62 : 0);
        LifeUpingDialog* dialog = LifeUpingDialog::create();
        dialog->initialize(nullptr, nullptr);
        under->addChild(dialog, 100);
        seconds(1.5);
        shot(c.name);
        if (c.lives == 3) {
            // Moves the pinned clock on by a second, so the time left drops from 62 to 61 and the
            // second picture can be compared with the first.
            eng::Clock::advance(1);
            seconds(1);
            shot("lives_countdown_a_second_later");
        }
        clear();
    }
}

TEST_F(MapDialogShotsTest, Shop) {
    user->setAttrValue(UserData::GOLD, 1000);
    ShopDialog* shop = ShopDialog::create();
    shop->initialize(nullptr, nullptr, false);
    under->addChild(shop, 100);
    seconds(1);
    shot("shop_before");
    // The payment is started and answered at once. The picture 0.6 s later catches the gold still
    // counting up, and the one a further second on shows the final sum.
    shop->doPay(8888);
    paySucceeds();
    seconds(0.6);
    shot("shop_rolling_up");
    seconds(1);
    shot("shop_after");
    // Leaves room for just 100 gold below the cap, so that asking for the 2700 pack brings up the
    // warning instead of a purchase.
    user->setAttrValue(UserData::GOLD, Config::shared()->get_I("max_gold") - 100);
    shop->buyOnClick(nullptr, 2700);
    seconds(1);
    shot("shop_over_cap_warning");
}

TEST_F(MapDialogShotsTest, ShopOverARound) {
    // This test leaves the plain backdrop and plays in a real round. find() without a root looks
    // in the running scene, so it searches the round from here on, not the fixture's own scene.
    eng::Director::getInstance()->replaceScene(FindScene::sceneForLevel("101"));
    seconds(5);
    ASSERT_NE(find<FindLayer>(), nullptr);
    // The counters must exist before the event is sent, or the pause it causes would go unheard.
    dialogtest::EventCounter paused(EVENT_ROUND_PAUSE);
    dialogtest::EventCounter resumed(EVENT_ROUND_RESUME);
    ComEventDispacher::getInstance()->dispachEvent(EVENT_SHOP_GOLD_SHORT);
    seconds(1);
    EXPECT_EQ(paused.count, 1);
    ShopDialog* shop = find<ShopDialog>();
    ASSERT_NE(shop, nullptr);
    EXPECT_NE(shop->getTitleBar(), nullptr) << "short of gold: the title says so";
    shot("round_shop_gold_short");
    eng::Node* back = shop->getComponent()->getCloseMenu()->getChildren().front();
    // A real tap at the button's place, not a call of its handler, so the close button must also
    // be reachable on top of the round.
    tapOn(back);
    seconds(0.5);
    EXPECT_EQ(find<ShopDialog>(), nullptr);
    EXPECT_EQ(resumed.count, 1) << "the round goes on when the shop closes";
    shot("round_after_shop");
}

}  // namespace
