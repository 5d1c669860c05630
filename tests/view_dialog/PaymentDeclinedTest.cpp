// Every paid button says so when the host declines or fails its payment: a
// short line by the button that nothing was charged. An answer meant for
// another dialog shows nothing, and the buttons show what they cost.

#include "MapDialogTestEnv.h"

#include <cmath>
#include <functional>

#include "View/Dialog/ExtMenuItemImage.h"
#include "View/Dialog/LifeUpingDialog.h"
#include "View/Dialog/ShopDialog.h"
#include "View/Dialog/DialogNotices.h"
#include "View/Dialog/TrafficDialogs.h"
#include "data/GuanKa.h"
#include "data/Theme.h"
#include "engine/widgets/LabelTTF.h"

using maptest::MapDialogTest;

namespace {

class PaymentDeclinedTest : public MapDialogTest {
protected:
    void SetUp() override {
        MapDialogTest::SetUp();
        user = UserData::sharedUserData();
    }
    // Puts the dialog on the scene itself and gives it a second to come in, so that its buttons
    // stand still when worldOf() measures them. Returns the same pointer with its own type.
    template <class Dialog>
    Dialog* added(Dialog* dialog) {
        scene->addChild(dialog, 100);
        seconds(1);
        return dialog;
    }
    // Lives are set to 0 before the dialog is built, so there is something to refill.
    LifeUpingDialog* livesDialog() {
        user->setAttrValue(UserData::LIFE, 0);
        LifeUpingDialog* dialog = LifeUpingDialog::create();
        dialog->initialize(nullptr, nullptr);
        return added(dialog);
    }
    ShopDialog* shop() {
        ShopDialog* dialog = ShopDialog::create();
        dialog->initialize(nullptr, nullptr, true);
        return added(dialog);
    }
    TrafficIndexDialog* ticketOffice() {
        // The player stands at the first stop of theme 10 when its ticket dialog is opened.
        user->atId = GuanKa::get_traffics("10").front();
        TrafficIndexDialog* dialog = TrafficIndexDialog::create();
        dialog->initialize(Theme::getone("10"));
        return added(dialog);
    }
    // The line shown by the dialog, if any, and how far its bubble's corner
    // stands from the button.
    struct Line {
        std::string text;
        // Far beyond any screen, so a missing line can never pass for one that stands near the
        // button.
        float distance = 1e9f;
    };
    // Looks for the line by its tag among the dialog's direct children. Without one, the defaults
    // of Line are returned: no text and a huge distance.
    Line lineOn(eng::Node* dialog, eng::Node* button) {
        eng::Node* line = dialog->getChildByTag(PAYMENT_DECLINED_TAG);
        if (!line) return {};
        std::vector<std::string> texts;
        maptest::collectTexts(line, texts);
        // Line and button have different parents, so both places are turned into world positions
        // before the distance is taken.
        const eng::Vec2 corner = line->getParent()->convertToWorldSpace(line->getPosition());
        const eng::Vec2 at = worldOf(button);
        return {texts.empty() ? "" : texts.front(), std::hypot(corner.x - at.x, corner.y - at.y)};
    }
    UserData* user = nullptr;
};

TEST_F(PaymentDeclinedTest, EveryPaidButtonSaysNothingWasCharged) {
    const std::string declined = maptest::text("Common_PayDeclined");
    ASSERT_FALSE(declined.empty());
    struct Case {
        const char* name;
        // A function and not a ready pair, so that a dialog is built when its turn comes and
        // stands alone on the scene.
        std::function<std::pair<eng::Node*, eng::Node*>()> open;  // the dialog and its paid button
    };
    const Case cases[] = {
        {"lives refill", [&] { LifeUpingDialog* d = livesDialog(); return std::pair<eng::Node*, eng::Node*>(d, d->getAddLifeButton()); }},
        {"gold pack", [&] { ShopDialog* d = shop(); return std::pair<eng::Node*, eng::Node*>(d, d->getComponent()->buyButtonFor(8888)); }},
        {"ticket", [&] { TrafficIndexDialog* d = ticketOffice(); return std::pair<eng::Node*, eng::Node*>(d, d->getBuyButton()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [dialog, button] = c.open();
        ASSERT_NE(button, nullptr);
        // Read after opening, because livesDialog() itself changes the lives; a difference later
        // on can then come only from the payment.
        const int gold = user->getAttrValue(UserData::GOLD), lives = user->getAttrValue(UserData::LIFE);
        payFails();  // an answer to no question of this dialog's
        seconds(0.5);
        EXPECT_EQ(lineOn(dialog, button).text, "");
        tapOn(button);
        // One recorded call shows that the tap reached the button and that the host was asked
        // once. It relies on pays being emptied at the end of each case.
        ASSERT_EQ(pays.size(), 1u);
        payFails();
        seconds(0.5);
        const Line line = lineOn(dialog, button);
        EXPECT_EQ(line.text, declined);
        EXPECT_LT(line.distance, 5.0f) << "the line stands at the button that was pressed";
        EXPECT_EQ(user->getAttrValue(UserData::GOLD), gold);
        EXPECT_EQ(user->getAttrValue(UserData::LIFE), lives);
        // It takes no touch (the button works again at once) and goes by itself.
        tapOn(button);
        EXPECT_EQ(pays.size(), 2u);
        // The second payment is left unanswered, so no new line can follow, and the first must be
        // gone shortly after its full time.
        seconds(PAYMENT_DECLINED_SECONDS + 0.1);
        EXPECT_EQ(lineOn(dialog, button).text, "");
        dialog->removeFromParentAndCleanup(true);
        // Without this the next case would start with two recorded payments and fail its check for
        // one.
        pays.clear();
        seconds(0.2);
    }
}

TEST_F(PaymentDeclinedTest, PaidButtonsShowTheirPriceAndFormerPricesHaveNoStrayPoint) {
    LifeUpingDialog* lives = livesDialog();
    EXPECT_EQ(lives->getAddLifeButton()->getTextLabel()->getString(),
              maptest::text("LifeUpingDialog_AddLifeButton") + " " + maptest::text("Common_RMB") + "6");
    lives->removeFromParentAndCleanup(true);
    shop();
    const std::string sale = maptest::text("Common_Sale");
    std::vector<std::string> texts, former;
    maptest::collectTexts(scene, texts);
    // Former prices are picked out as the texts that begin with the sale word; rfind from position
    // 0 tests just the start of the string.
    for (const std::string& t : texts)
        if (t.rfind(sale, 0) == 0) former.push_back(t);
    // Whole numbers must appear bare, such as "20" after the sale word, and in tree order. The
    // cases below add prices with a fraction, which get two decimals: 19.9 becomes "19.90".
    EXPECT_EQ(former, (std::vector<std::string>{sale + "20", sale + "35"}));
    for (const auto& [price, text] : {std::pair<float, const char*>{20.0f, "20"}, {19.9f, "19.90"}, {0.5f, "0.50"}})
        EXPECT_EQ(ShopComponent::priceText(price), text);
}

}  // namespace
