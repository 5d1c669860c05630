// The lives dialog and the shop: what they show, their purchases through the
// host, and payment answers that come late, twice or not at all.

#include "MapDialogTestEnv.h"

#include "View/Dialog/ExtMenuItemImage.h"
#include "View/Dialog/LifeUpingDialog.h"
#include "View/Dialog/ShopDialog.h"
#include "data/Config.h"
#include "engine/base/Clock.h"
#include "engine/base/Settings.h"
#include "player/T_Simple_Encode.h"

#include <sqlite3.h>

using maptest::MapDialogTest;

namespace {

// The wall-clock time, in seconds, at which the lives tests start. It is later cast to int, and
// with a few hundred seconds added it still fits into 32 bits.
constexpr double T0 = 1'800'000'000;

// An integer of the player record as the file at `path` holds it, read
// through a connection of its own; -1 when it is not there.
int storedInt(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    int value = -1;
    // Opened read-only, so that looking at the file cannot create or change it. SQLite can hand
    // back a handle even when opening fails, which is why the close below stands outside this
    // branch.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?", -1, &query, nullptr) == SQLITE_OK) {
            // SQLite never treats a blob as equal to a text, so the key is bound as a blob to
            // match how it is stored. Bound as text, it would find no row.
            sqlite3_bind_blob(query, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(query) == SQLITE_ROW) {
                // A blob has no terminating zero, so the string is built with the byte count of
                // the column.
                std::string text(static_cast<const char*>(sqlite3_column_blob(query, 0)),
                                 static_cast<std::size_t>(sqlite3_column_bytes(query, 0)));
                // Values are stored encoded and are decoded in place before the number is read.
                // Text that is no number would give 0, which stays distinct from the -1 for a
                // missing row.
                T_Simple_Encode::decode(text);
                value = std::atoi(text.c_str());
            }
        }
        // The statement has to go before the connection, because sqlite3_close refuses while one
        // is still open. Both calls accept null, so they also serve the paths where opening or
        // preparing failed.
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return value;
}

// Counts how often a dialog calls back. It derives from eng::Ref because the dialogs take their
// target as one. The tests keep it on the stack, so it has to outlive the dialog that was given
// it.
class CallbackCounter : public eng::Ref {
public:
    void called() { ++count; }
    int count = 0;
};

// Fixture for the lives dialog. Its countdown follows the wall clock while its animations follow
// frames, so the clock is pinned and a test chooses between wait, which moves both, and seconds.
class LivesDialogTest : public MapDialogTest {
protected:
    void SetUp() override {
        MapDialogTest::SetUp();
        eng::Clock::pin(T0);
        user = UserData::sharedUserData();
    }
    void TearDown() override {
        // The pinned clock is global state. It is let go before the base class cleans up, so that
        // later tests do not run on a frozen time.
        eng::Clock::release();
        MapDialogTest::TearDown();
    }
    // `lives` left and, when below the cap, the next one due in `dueIn` s.
    LifeUpingDialog* open(int lives, int dueIn, eng::Ref* target = nullptr, eng::SEL_CallFunc callback = nullptr) {
        user->setAttrValue(UserData::LIFE, lives);
        // A due time of 0 means that no life is on its way. With a cap of 8, open(3, 600) sets T0
        // + 600, while open(8, 600) ignores the 600 and sets 0.
        user->setNextAddLifeTime(lives < user->get_max_life() ? static_cast<int>(T0) + dueIn : 0);
        LifeUpingDialog* dialog = LifeUpingDialog::create();
        dialog->initialize(target, callback);
        scene->addChild(dialog, 100);
        // This wait moves the clock too, so on return 1.5 s of the countdown are already used up.
        // Tests with a short dueIn have to reckon with that.
        wait(1.5);
        return dialog;
    }
    // Frames and the wall clock move on together.
    void wait(double s) {
        // The half rounds to the nearest frame: 1.5 s gives 90 frames. Without it a product just
        // under a whole number would lose a frame.
        for (int frame = 0; frame < static_cast<int>(s * 60 + 0.5); ++frame) {
            // The clock moves before the frame is run, so the frame already sees the new time.
            eng::Clock::advance(1.0 / 60);
            backend->step(1);
        }
    }
    UserData* user = nullptr;
};

TEST_F(LivesDialogTest, ShowsWhatTheLivesAreAt) {
    struct Case {
        int lives;
        bool addLife, ok, noLifePicture, fullTitle, countdown;
    };
    // No lives offers the refill, some lives offer only OK, and a full 8 shows the other title and
    // no countdown.
    for (const Case& c : {Case{0, true, false, true, false, true}, Case{3, false, true, false, false, true},
                          Case{8, false, true, false, true, false}}) {
        SCOPED_TRACE(c.lives);
        LifeUpingDialog* dialog = open(c.lives, 600);
        EXPECT_EQ(dialog->getAddLifeButton()->isVisible(), c.addLife);
        EXPECT_EQ(dialog->getOkButton()->isVisible(), c.ok);
        EXPECT_EQ(dialog->getNoLifeSprite()->isVisible(), c.noLifePicture);
        EXPECT_EQ(dialog->getFullTitle()->isVisible(), c.fullTitle);
        EXPECT_EQ(dialog->getUpingTitle()->isVisible(), !c.fullTitle);
        // When the dialog opens with full lives the countdown sprite is not created at all, so the
        // test is for null. A countdown that ends while the dialog is open leaves its sprite in
        // place but hidden.
        EXPECT_EQ(dialog->getNextLifeSprite() != nullptr, c.countdown);
        EXPECT_EQ(dialog->getLifeCountLabel()->getString(), std::to_string(c.lives));
        dialog->removeFromParentAndCleanup(true);
        backend->step(1);
    }
}

TEST_F(LivesDialogTest, CountdownTicksAndALifeComingBackChangesTheDialogInPlace) {
    LifeUpingDialog* dialog = open(0, 4);
    // Opened 1.5 s ago with 4 s to go: one tick so far.
    EXPECT_EQ(dialog->getCountdownLabel()->getString(), "00:03");
    wait(1);
    EXPECT_EQ(dialog->getCountdownLabel()->getString(), "00:02");
    // The count started from whole seconds, so the life may come a tick
    // after "00:00"; by then it is there.
    wait(3);
    // 5.5 s have now passed since opening with 4 s to go. The life was added by the running
    // dialog, which has to swap its buttons and picture without being reopened.
    EXPECT_EQ(user->getAttrValue(UserData::LIFE), 1);
    EXPECT_EQ(dialog->getLifeCountLabel()->getString(), "1");
    EXPECT_FALSE(dialog->getNoLifeSprite()->isVisible());
    EXPECT_FALSE(dialog->getAddLifeButton()->isVisible());
    EXPECT_TRUE(dialog->getOkButton()->isVisible());
    // The next life takes 900 s. One tick may already have gone by, so 899 is accepted as well.
    EXPECT_GE(dialog->getSecondsToNextLife(), 899) << "a new countdown for the next life";
    EXPECT_LE(dialog->getSecondsToNextLife(), 900);
    EXPECT_TRUE(dialog->getUpingTitle()->isVisible());
}

// The seventh life is followed by the eighth and last, due after 2 s. By the end of the wait 3.5 s
// have passed, and there is no further life to count towards.
TEST_F(LivesDialogTest, LastLifeComingBackStopsTheCountdown) {
    LifeUpingDialog* dialog = open(7, 2);
    wait(2);
    EXPECT_EQ(user->getAttrValue(UserData::LIFE), 8);
    EXPECT_FALSE(dialog->getNextLifeSprite()->isVisible());
    EXPECT_TRUE(dialog->getFullTitle()->isVisible());
    // The text is kept and compared 3 s later: a timer that was still running would have changed
    // it, even with its sprite hidden.
    const std::string shown = dialog->getCountdownLabel()->getString();
    wait(3);
    EXPECT_EQ(dialog->getCountdownLabel()->getString(), shown);
}

TEST_F(LivesDialogTest, RefillFillsTheLivesAndReopensTheDialog) {
    CallbackCounter closed;
    LifeUpingDialog* dialog = open(0, 600, &closed, callfunc_selector(CallbackCounter::called));
    tapOn(dialog->getAddLifeButton());
    EXPECT_EQ(pays, std::vector<std::string>{"1,5,6"});
    EXPECT_EQ(sent("buy_LN_Click,"), 1);
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"pay 1,5,6", "sendBiData buy_LN_Click,"}))
        << "the payment is asked for first, then the click is reported";
    paySucceeds();
    // Nothing has been stepped since the answer, so the lives must come from the answer itself and
    // not from an animation that follows it.
    EXPECT_EQ(user->getAttrValue(UserData::LIFE), 8) << "handed over with the answer";
    EXPECT_EQ(bi, (std::vector<std::string>{"buy_LN_Click,", "buy_LN,", "do_pay,money:6"}));
    seconds(0.1);
    // The old dialog is still the one found 0.1 s after the answer; at 0.3 s it has been replaced.
    // From then on the old pointer may only be compared, not used.
    EXPECT_EQ(find<LifeUpingDialog>(), dialog) << "shown full 0.2 s after the answer";
    seconds(0.2);
    EXPECT_EQ(countOf<LifeUpingDialog>(), 1);
    LifeUpingDialog* fresh = find<LifeUpingDialog>();
    EXPECT_NE(fresh, dialog);
    seconds(1.5);
    EXPECT_TRUE(fresh->getFullTitle()->isVisible());
    EXPECT_TRUE(fresh->getOkButton()->isVisible());
    // The swap must not run the call-back, because for the caller the dialog is still open. It
    // runs once, when the fresh dialog is closed.
    EXPECT_EQ(closed.count, 0) << "reopening is not closing";
    // The same call-back is kept: closing the fresh one calls it.
    tapOn(fresh->getOkButton());
    seconds(0.5);
    EXPECT_EQ(find<LifeUpingDialog>(), nullptr);
    EXPECT_EQ(closed.count, 1);
}

TEST_F(LivesDialogTest, TheReopenedDialogKeepsTheMapsMarkersHidden) {
    open(0, 600);
    tapOn(find<LifeUpingDialog>()->getAddLifeButton());
    paySucceeds();
    seconds(0.5);
    LifeUpingDialog* fresh = find<LifeUpingDialog>();
    ASSERT_NE(fresh, nullptr);
    auto lastMarkerNotice = [&] {
        std::string last;
        // The posts are walked in order and the last match wins. The old dialog's "false" and the
        // fresh one's "true" both concern the same markers, so only the final value tells what the
        // map shows.
        for (const auto& [name, value] : notices->posts) {
            if (name == "HIDE_MAP_BIG_MISSION") last = value;
        }
        return last;
    };
    EXPECT_EQ(lastMarkerNotice(), "true") << "the markers stay hidden under the fresh dialog";
    tapOn(fresh->getOkButton());
    seconds(0.5);
    ASSERT_EQ(find<LifeUpingDialog>(), nullptr);
    EXPECT_EQ(lastMarkerNotice(), "false");
}

TEST_F(LivesDialogTest, FailedOrMissingAnswersGrantNothing) {
    LifeUpingDialog* dialog = open(0, 600);
    tapOn(dialog->getAddLifeButton());
    payFails();
    seconds(0.5);
    EXPECT_EQ(user->getAttrValue(UserData::LIFE), 0);
    EXPECT_EQ(find<LifeUpingDialog>(), dialog);
    // After a refusal the button must be there again, since the second half of the test uses it
    // for another try.
    EXPECT_TRUE(dialog->getAddLifeButton()->isVisible());
    // No answer at all: the close button still closes, and an answer after
    // that grants nothing and breaks nothing.
    tapOn(dialog->getAddLifeButton());
    // The close is only worth testing while a payment is really open, so the test stops here if
    // none is.
    ASSERT_TRUE(dialog->isWaitingForPayment());
    tapOn(dialog->getCloseButton());
    seconds(0.5);
    EXPECT_EQ(find<LifeUpingDialog>(), nullptr);
    // The host answers for a dialog that no longer exists. No life may be added and no purchase
    // reported, though the click itself was.
    paySucceeds();
    seconds(0.5);
    EXPECT_EQ(user->getAttrValue(UserData::LIFE), 0);
    EXPECT_EQ(sent("buy_LN,"), 0);
}

TEST_F(LivesDialogTest, ASecondTapWhileTheRefillIsUnansweredAsksForNoSecondPayment) {
    LifeUpingDialog* dialog = open(0, 600);
    tapOn(dialog->getAddLifeButton());
    seconds(0.2);
    tapOn(dialog->getAddLifeButton());
    EXPECT_EQ(pays, std::vector<std::string>{"1,5,6"}) << "one refill, one charge";
    EXPECT_EQ(sent("buy_LN_Click,"), 1);
    paySucceeds();
    seconds(0.5);
    EXPECT_EQ(user->getAttrValue(UserData::LIFE), 8);
}

TEST_F(LivesDialogTest, RapidPressesOnTheRefillAreOnePurchase) {
    LifeUpingDialog* dialog = open(0, 600);
    for (int i = 0; i < 3; ++i) {
        tapOn(dialog->getAddLifeButton());
        // Answered right after the first press, so the later presses cannot be held off by an open
        // payment. They fall within about 0.1 s, before the refilled dialog is swapped, and the
        // finished purchase itself has to block them.
        if (i == 0) paySucceeds();
        seconds(0.05);
    }
    EXPECT_EQ(pays, std::vector<std::string>{"1,5,6"});
    EXPECT_EQ(sent("buy_LN_Click,"), 1);
    EXPECT_EQ(user->getAttrValue(UserData::LIFE), 8);
}

// Two answers come back to back and a third after the dialog has been replaced. The fresh dialog
// has asked for nothing, so it must not take the third as its own.
TEST_F(LivesDialogTest, AnAnswerArrivingTwiceRefillsOnce) {
    LifeUpingDialog* dialog = open(0, 600);
    tapOn(dialog->getAddLifeButton());
    paySucceeds();
    paySucceeds();
    seconds(0.5);
    paySucceeds();
    seconds(0.5);
    EXPECT_EQ(sent("buy_LN,"), 1);
    EXPECT_EQ(countOf<LifeUpingDialog>(), 1);
}

class ShopTest : public MapDialogTest {
protected:
    void SetUp() override {
        MapDialogTest::SetUp();
        user = UserData::sharedUserData();
        maxGold = Config::shared()->get_I("max_gold");
        // Most tests start at about 1000 gold and must stay clear of the cap so that no warning
        // appears. A failed check in SetUp keeps the test body from running.
        ASSERT_GT(maxGold, 100000);
    }
    // The gold is set before the shop exists, so the counter starts at this amount and does not
    // roll up to it. After 1 s the buttons can be tapped.
    ShopDialog* open(int gold, eng::Ref* target = nullptr, eng::SEL_CallFunc callback = nullptr) {
        user->setAttrValue(UserData::GOLD, gold);
        ShopDialog* shop = ShopDialog::create();
        shop->initialize(target, callback, true);
        scene->addChild(shop, 100);
        seconds(1);
        return shop;
    }
    // A finger down on the pack's buy button, moved sideways by `dx`, lifted.
    void pressAndSlide(ShopDialog* shop, int gold, float dx) {
        // The button is looked up on every call, so a row that has moved in the meantime is still
        // hit. Each touch event gets a frame of its own, so that down, move and up arrive as
        // separate steps.
        const eng::Vec2 at = worldOf(shop->getComponent()->buyButtonFor(gold));
        backend->touchDown(0, at);
        backend->step(1);
        backend->touchMove(0, eng::Vec2(at.x + dx, at.y));
        backend->step(1);
        backend->touchUp(0, eng::Vec2(at.x + dx, at.y));
        backend->step(1);
    }
    UserData* user = nullptr;
    int maxGold = 0;
};

TEST_F(ShopTest, BuyingAPackAddsItsGoldAndCountsThePurchases) {
    ShopDialog* shop = open(1000);
    EXPECT_EQ(shop->getGoldLabel()->getString(), "1000");
    tapOn(shop->getComponent()->buyButtonFor(2700));
    EXPECT_EQ(pays, std::vector<std::string>{"1,0,6"});
    EXPECT_EQ(sent("1D_PN_Click,"), 1);
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"pay 1,0,6", "sendBiData 1D_PN_Click,"}));
    paySucceeds();
    // The record has the full 3700 at once, while the label only catches up later. What the player
    // owns never waits for the animation.
    EXPECT_EQ(user->getAttrValue(UserData::GOLD), 3700);
    EXPECT_EQ(bi, (std::vector<std::string>{"1D_PN_Click,", "1D_PN,", "do_pay,money:6,times:1"}));
    EXPECT_EQ(user->getAttrValue("pay_times"), 1);
    seconds(0.25);
    // The counter rolls up over 0.75 s.
    seconds(0.35);
    // 0.6 s after the answer the counter is still rolling, so the label must show something
    // strictly between 1000 and 3700. After another 0.6 s it must have stopped at the exact sum.
    EXPECT_TRUE(shop->isGoldCounterBusy());
    const int midway = std::stoi(shop->getGoldLabel()->getString());
    EXPECT_GT(midway, 1000);
    EXPECT_LT(midway, 3700);
    seconds(0.6);
    EXPECT_FALSE(shop->isGoldCounterBusy());
    EXPECT_EQ(shop->getGoldLabel()->getString(), "3700");

    tapOn(shop->getComponent()->buyButtonFor(8888));
    EXPECT_EQ(pays.back(), "1,1,18");
    paySucceeds();
    seconds(1.2);
    EXPECT_EQ(sent("2D_PN,"), 1);
    EXPECT_EQ(sent("do_pay,money:20,times:2"), 1);
    // The number of purchases lives in the player record and goes on counting over packs: the
    // second report says times:2, and the gold ends at 3700 + 8888 = 12588.
    EXPECT_EQ(user->getAttrValue("pay_times"), 2);
    EXPECT_EQ(user->getAttrValue(UserData::GOLD), 3700 + 8888);
}

TEST_F(ShopTest, FailureChangesNothing) {
    ShopDialog* shop = open(1000);
    tapOn(shop->getComponent()->buyButtonFor(15888));
    EXPECT_EQ(pays, std::vector<std::string>{"1,2,29"});
    payFails();
    seconds(1);
    EXPECT_EQ(user->getAttrValue(UserData::GOLD), 1000);
    EXPECT_EQ(shop->getGoldLabel()->getString(), "1000");
    // A refused payment must not count as a purchase either, or the number in the next report
    // would be too high.
    EXPECT_EQ(user->getAttrValue("pay_times"), 0);
    EXPECT_EQ(find<ShopDialog>(), shop) << "the shop stays open";
}

TEST_F(ShopTest, OverTheCapTheWarningComesFirstAndTheGoldStopsAtTheCap) {
    // Room is left for 1000 gold, so the pack of 2700 would go 1700 over. The host must not be
    // asked before the player has agreed to lose that part.
    ShopDialog* shop = open(maxGold - 1000);
    tapOn(shop->getComponent()->buyButtonFor(2700));
    EXPECT_TRUE(pays.empty());
    seconds(1);
    MessageBoxDialog* warning = find<MessageBoxDialog>();
    ASSERT_NE(warning, nullptr);
    const std::string limit = maptest::text("MessageBoxDialog_Info2TTF");
    std::string expected = limit;
    // The placeholder is nine characters long, and the text gives the cap in units of ten
    // thousand: a cap of 1000000 would read as 100.
    expected.replace(expected.find("#MaxGold#"), 9, std::to_string(maxGold / 10000));
    EXPECT_TRUE(maptest::showsText(warning, expected));
    tapOn(warning->getGoOnButton());
    EXPECT_EQ(pays, std::vector<std::string>{"1,0,6"});
    paySucceeds();
    seconds(1.2);
    // The sum stops at the cap, and the 1700 gold above it are dropped.
    EXPECT_EQ(user->getAttrValue(UserData::GOLD), maxGold);
    EXPECT_EQ(find<MessageBoxDialog>(), nullptr);
    // Cancel pays nothing.
    tapOn(shop->getComponent()->buyButtonFor(8888));
    seconds(1);
    // The gold is at the cap by now, so this pack warns as well. The first box is gone, and the
    // pointer has to be fetched anew.
    warning = find<MessageBoxDialog>();
    ASSERT_NE(warning, nullptr);
    tapOn(warning->getCancelButton());
    seconds(0.5);
    EXPECT_EQ(pays.size(), 1u);
    EXPECT_EQ(find<MessageBoxDialog>(), nullptr);
}

// The limit between a tap and a drag lies between 4 and 5 points, in both directions. The third
// slide, of 4 points, shows that the button does buy when the finger barely moves.
TEST_F(ShopTest, ADragOfFivePointsDoesNotBuy) {
    ShopDialog* shop = open(1000);
    pressAndSlide(shop, 2700, 5);
    EXPECT_TRUE(pays.empty());
    seconds(0.3);
    pressAndSlide(shop, 2700, -5);
    EXPECT_TRUE(pays.empty());
    seconds(0.3);
    pressAndSlide(shop, 2700, 4);
    EXPECT_EQ(pays, std::vector<std::string>{"1,0,6"});
}

TEST_F(ShopTest, TheRowSnapsBackIntoItsLimits) {
    ShopDialog* shop = open(1000);
    ShopComponent* row = shop->getComponent();
    const float rest = row->getRestX();
    const eng::Vec2 start(300, 300);
    backend->touchDown(0, start);
    backend->step(1);
    // The finger goes 60 points in six steps with a frame each. The row has to follow without a
    // limit as long as the finger is down; only lifting it brings the row back.
    for (int i = 1; i <= 6; ++i) {
        backend->touchMove(0, eng::Vec2(start.x + 10.0f * i, start.y));
        backend->step(1);
    }
    EXPECT_NEAR(row->getGoodsLayer()->getPosition().x, rest + 60, 0.01f) << "the row follows the finger";
    // The reflection is a separate layer, so its place is compared exactly: any lag would pull the
    // goods and their mirror image apart.
    EXPECT_EQ(row->getReflectionLayer()->getPosition().x, row->getGoodsLayer()->getPosition().x);
    backend->touchUp(0, eng::Vec2(start.x + 60, start.y));
    backend->step(1);
    seconds(0.2);
    EXPECT_NEAR(row->getGoodsLayer()->getPosition().x, rest, 0.01f);
    EXPECT_NEAR(row->getReflectionLayer()->getPosition().x, rest, 0.01f);
    // And from beyond the left limit.
    backend->touchDown(0, start);
    backend->step(1);
    // A single jump of 400 points passes the far limit. On release the row must stop at rightX and
    // not return to its rest position.
    backend->touchMove(0, eng::Vec2(start.x - 400, start.y));
    backend->step(1);
    backend->touchUp(0, eng::Vec2(start.x - 400, start.y));
    backend->step(1);
    seconds(0.2);
    EXPECT_NEAR(row->getGoodsLayer()->getPosition().x, ShopComponent::rightX, 0.01f);
    EXPECT_TRUE(pays.empty());
}

// A gain of 4 is written to the label at once, and one of 100 starts a roll-up. The 3 that arrive
// during it must not be lost: 1000 + 4 + 100 + 3 = 1107.
TEST_F(ShopTest, SmallChangesShowAtOnceAndChangesDuringARollUpWait) {
    ShopDialog* shop = open(1000);
    user->addAttrValue(UserData::GOLD, 4);
    EXPECT_EQ(shop->getGoldLabel()->getString(), "1004");
    user->addAttrValue(UserData::GOLD, 100);
    ASSERT_TRUE(shop->isGoldCounterBusy());
    user->addAttrValue(UserData::GOLD, 3);
    // Longer than the 0.75 s of the roll-up, so the label is read after the counter has come to
    // its end.
    seconds(0.9);
    EXPECT_EQ(shop->getGoldLabel()->getString(), "1107") << "the end of the roll-up shows the gold held";
}

TEST_F(ShopTest, LateDoubledOrForeignAnswersGrantOnce) {
    ShopDialog* shop = open(1000);
    // An answer the shop did not ask for grants nothing.
    paySucceeds();
    seconds(0.5);
    EXPECT_EQ(user->getAttrValue(UserData::GOLD), 1000);
    tapOn(shop->getComponent()->buyButtonFor(2700));
    // A second pack while the first is unanswered is not asked for.
    seconds(0.2);
    tapOn(shop->getComponent()->buyButtonFor(15888));
    EXPECT_EQ(pays, std::vector<std::string>{"1,0,6"});
    // Two answers to one request. The first settles it, so the second finds nothing open and must
    // add neither gold nor a purchase.
    paySucceeds();
    paySucceeds();
    seconds(1.2);
    EXPECT_EQ(user->getAttrValue(UserData::GOLD), 3700);
    EXPECT_EQ(user->getAttrValue("pay_times"), 1);
    // Unanswered, then closed: the answer after that grants nothing.
    CallbackCounter closed;
    // The first shop is removed directly, without its closing path. This leaves the new shop as
    // the only one that the search below can find.
    shop->removeFromParentAndCleanup(true);
    shop = open(3700, &closed, callfunc_selector(CallbackCounter::called));
    tapOn(shop->getComponent()->buyButtonFor(8888));
    ASSERT_TRUE(shop->isWaitingForPayment());
    // The close menu has no getter for its button, so the button is taken as the menu's first
    // child.
    eng::Node* back = shop->getComponent()->getCloseMenu()->getChildren().front();
    tapOn(back);
    EXPECT_EQ(closed.count, 1);
    EXPECT_EQ(find<ShopDialog>(), nullptr);
    paySucceeds();
    seconds(0.5);
    EXPECT_EQ(user->getAttrValue(UserData::GOLD), 3700);
    // Still 1: of the four answers in this test, only the one that met an open request has
    // counted.
    EXPECT_EQ(user->getAttrValue("pay_times"), 1);
}


// The host said the payment went through; the back button comes before the
// gold is counted in. The player has paid, so the gold is theirs all the same.
TEST_F(ShopTest, APaymentThatSucceededIsGrantedEvenWhenTheShopClosesAtOnce) {
    ShopDialog* shop = open(1000);
    tapOn(shop->getComponent()->buyButtonFor(2700));
    // No time passes between the answer and the tap on the back button. The grant must be complete
    // when paySucceeds returns, because from then on the shop may be gone.
    paySucceeds();
    eng::Node* back = shop->getComponent()->getCloseMenu()->getChildren().front();
    tapOn(back);
    ASSERT_EQ(find<ShopDialog>(), nullptr);
    seconds(0.5);
    EXPECT_EQ(user->getAttrValue(UserData::GOLD), 3700);
    EXPECT_EQ(user->getAttrValue("pay_times"), 1);
    // The report goes out once as well: closing the shop neither swallows it nor sends it again.
    EXPECT_EQ(sent("do_pay,money:6,times:1"), 1);
}

// What a game killed right after the host's confirmation finds at its next
// start: the store on disk (read past the record's cache) and its backup hold
// the purchase, before the dialog has played any of its animation.
TEST_F(ShopTest, AConfirmedPurchaseIsInTheStoreAndItsBackupAtOnce) {
    ShopDialog* shop = open(1000);
    tapOn(shop->getComponent()->buyButtonFor(2700));
    paySucceeds();
    const std::string store = eng::Settings::getInstance().path();
    // No frame has been run since the answer. Both values must already be in the file, because a
    // second connection sees only what has been committed.
    EXPECT_EQ(storedInt(store, UserData::GOLD), 3700);
    EXPECT_EQ(storedInt(store, "pay_times"), 1);
    // Gold and purchase count are checked in the backup too, since a copy made before the grant
    // would still hold 1000.
    EXPECT_EQ(storedInt(store + ".bak", UserData::GOLD), 3700) << "the backup is taken after the grant";
    EXPECT_EQ(storedInt(store + ".bak", "pay_times"), 1);
}

// A double or triple click on a paid button is one purchase: the host is
// asked once, and a press while the purchase still plays asks nothing more.
TEST_F(ShopTest, RapidPressesOnABuyButtonAreOnePurchase) {
    ShopDialog* shop = open(1000);
    for (int i = 0; i < 3; ++i) {
        tapOn(shop->getComponent()->buyButtonFor(2700));
        if (i == 0) paySucceeds();  // the host answers between the clicks
        seconds(0.05);
    }
    EXPECT_EQ(pays, std::vector<std::string>{"1,0,6"});
    // One pack on top of 1000. The later presses come while the counter is still rolling, and that
    // has to keep them from asking the host again.
    EXPECT_EQ(user->getAttrValue(UserData::GOLD), 3700);
    // The block must end with the roll-up. After this second the same button has to sell again, or
    // the shop would allow one purchase per visit.
    seconds(1);
    tapOn(shop->getComponent()->buyButtonFor(2700));
    EXPECT_EQ(pays.size(), 2u) << "once the gold has rolled in, a press is a new purchase";
}

}  // namespace
