// The keyboard over menus: the focus goes round the buttons a player can
// reach in reading order, shows as a frame, Enter presses, Escape presses the
// cancel button, and the scope opened last answers first.

#include "WidgetTestSupport.h"

#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuFocus.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/ModalKeys.h"

namespace {

using widgettest::HeadlessFixture;

// Sends keys through the director and checks who gets them: the buttons of a focus scope, its
// cancel button, or the delegates registered underneath. The fixture's buttons all report to one
// Presses object, which lists the pressed items in order, while Underneath counts the keys that no
// scope kept. A scope takes part from enter() to leave(), and scopes can lie on top of one
// another. Navigation keys go through key(), which also runs a frame; Escape is sent straight to
// the director as the Back key.
class Presses : public eng::Ref {
public:
    // The cast is unchecked, so this selector may only be given to menu items, as button() does.
    void onPress(eng::Ref* sender) { pressed.push_back(static_cast<eng::MenuItem*>(sender)); }
    std::vector<eng::MenuItem*> pressed;
};

// Records what reaches the screen underneath every scope.
class Underneath : public eng::KeypadDelegate, public eng::DesktopInputDelegate {
public:
    void keyBackClicked() override { ++backs; }
    void navigationKeyPressed(eng::NavigationKey) override { ++keys; }
    int backs = 0, keys = 0;
};

class MenuFocusTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        // At 100 points wide, a button placed at x 200 reaches from 150 to 250; the frame test
        // picks its sample point from that.
        picture = writeSolid("button.png", 100, 50, {60, 90, 200, 255});
        director->getKeypadDispatcher()->addDelegate(&under);
        director->getDesktopInput()->addDelegate(&under);
    }
    // The dispatchers were given the address of a fixture member, so it is taken out of both
    // before the base class tears down and the fixture goes.
    void TearDown() override {
        director->getKeypadDispatcher()->removeDelegate(&under);
        director->getDesktopInput()->removeDelegate(&under);
        HeadlessFixture::TearDown();
    }
    // A button at a design point (the menu sits at the origin).
    eng::MenuItemImage* button(eng::Menu* menu, float x, float y) {
        auto* item = eng::MenuItemImage::create(picture, picture, &target, menu_selector(Presses::onPress));
        item->setPosition(x, y);
        menu->addChild(item);
        return item;
    }
    eng::Menu* menuOn(eng::Node* parent) {
        eng::Menu* menu = eng::Menu::create();
        menu->setPosition(0, 0);
        parent->addChild(menu);
        return menu;
    }
    void key(eng::NavigationKey k) {
        director->navigationKeyPressed(k);
        frames(1);
    }
    Presses target;
    Underneath under;
    std::string picture;
};

TEST_F(MenuFocusTest, TabGoesRoundTheReachableButtonsInReadingOrderAndEnterPressesOne) {
    eng::Menu* menu = menuOn(scene);
    // Added out of order: the focus follows the screen, not the tree.
    eng::MenuItem* bottom = button(menu, 400, 100);
    eng::MenuItem* topRight = button(menu, 600, 380);
    eng::MenuItem* topLeft = button(menu, 200, 390);
    // Four buttons that must not become stops, one for each reason: hidden, disabled, scaled to
    // nothing, and out of view.
    button(menu, 400, 240)->setVisible(false);
    button(menu, 500, 240)->setEnabled(false);
    button(menu, 300, 240)->setScale(0);  // folded away
    button(menu, 1200, 240);              // off the screen
    eng::MenuFocus focus(scene, eng::MenuFocus::Arrows::MoveFocus, eng::MenuFocus::Keys::PassOn);
    focus.enter();

    EXPECT_EQ(focus.reachableItems(), (std::vector<eng::MenuItem*>{topLeft, topRight, bottom}));
    EXPECT_EQ(focus.focusedItem(), nullptr) << "no frame until a key asks for one";
    key(eng::NavigationKey::Tab);
    EXPECT_EQ(focus.focusedItem(), topLeft);
    key(eng::NavigationKey::Right);
    EXPECT_EQ(focus.focusedItem(), topRight);
    // From topRight the first Tab reaches bottom, the last of the three, and the second wraps
    // round to topLeft.
    key(eng::NavigationKey::Tab);
    key(eng::NavigationKey::Tab);
    EXPECT_EQ(focus.focusedItem(), topLeft) << "round the end";
    key(eng::NavigationKey::BackTab);
    EXPECT_EQ(focus.focusedItem(), bottom) << "and back";
    EXPECT_TRUE(target.pressed.empty());
    key(eng::NavigationKey::Enter);
    EXPECT_EQ(target.pressed, std::vector<eng::MenuItem*>{bottom});
    // This scope passes on keys it has no use for, so a zero also shows that Tab, BackTab and
    // Enter were used up by it.
    EXPECT_EQ(under.keys, 0) << "the arrows moved the focus";
    focus.leave();
}

TEST_F(MenuFocusTest, TheFocusedButtonHasAVisibleFrame) {
    eng::Menu* menu = menuOn(scene);
    button(menu, 200, 240);
    eng::MenuFocus focus(scene, eng::MenuFocus::Arrows::MoveFocus, eng::MenuFocus::Keys::PassOn);
    focus.enter();
    // Just left of the button (x 150), in image rows from the top.
    auto frameColour = [&] { return backend().captureDesignArea().pixelAt(147, 240); };
    const eng::Image::Pixel before = frameColour();
    key(eng::NavigationKey::Tab);
    const eng::Image::Pixel framed = frameColour();
    EXPECT_NE(before.r, framed.r);
    EXPECT_GT(framed.r, 200) << "a bright ring";
    EXPECT_GT(framed.g, 150);
    // The button's own picture has blue 200 and red 60, so high red with low blue shows that the
    // sample hit the ring and not the button.
    EXPECT_LT(framed.b, 100);
    focus.leave();
    // leave() is not a key press, so the frame that key() would have run is run here before the
    // screen is read again.
    frames(1);
    EXPECT_EQ(frameColour().r, before.r) << "the frame goes with the scope";
}

TEST_F(MenuFocusTest, EscapePressesTheCancelButtonOrIsTheBackKey) {
    eng::Menu* menu = menuOn(scene);
    eng::MenuItem* ok = button(menu, 300, 240);
    eng::MenuItem* cancel = button(menu, 500, 240);
    eng::MenuFocus focus(scene, eng::MenuFocus::Arrows::MoveFocus, eng::MenuFocus::Keys::Modal);
    focus.enter();
    focus.setCancelItem(cancel);
    director->keyPressed(eng::KeypadKey::Back);
    EXPECT_EQ(target.pressed, std::vector<eng::MenuItem*>{cancel});
    EXPECT_EQ(under.backs, 0);
    // A cancel button that cannot be pressed now leaves Escape to the back key.
    cancel->setEnabled(false);
    director->keyPressed(eng::KeypadKey::Back);
    // Still the one press from before: the disabled button got nothing, and Back went through to
    // the screen even though the scope is modal.
    EXPECT_EQ(target.pressed.size(), 1u);
    EXPECT_EQ(under.backs, 1);
    // A tap area that is no keyboard stop is skipped by Tab, yet can be the cancel.
    eng::MenuItem* anywhere = button(menu, 400, 400);
    anywhere->setKeyboardStop(false);
    // Only ok is left, since cancel was disabled above and the tap area is no stop.
    EXPECT_EQ(focus.reachableItems(), std::vector<eng::MenuItem*>{ok});
    focus.setCancelItem(anywhere);
    director->keyPressed(eng::KeypadKey::Back);
    EXPECT_EQ(target.pressed.back(), anywhere);
    focus.leave();
}

TEST_F(MenuFocusTest, TheScopeOpenedLastAnswersAndAModalOneKeepsTheKeysFromTheScreen) {
    eng::Menu* screenMenu = menuOn(scene);
    eng::MenuItem* screenButton = button(screenMenu, 200, 100);
    eng::MenuFocus screen(scene, eng::MenuFocus::Arrows::PassOn, eng::MenuFocus::Keys::PassOn);
    screen.enter();
    key(eng::NavigationKey::Left);
    EXPECT_EQ(under.keys, 1) << "the screen scrolls with the arrows";

    eng::Node* dialog = eng::Node::create();
    scene->addChild(dialog);
    eng::MenuItem* dialogButton = button(menuOn(dialog), 400, 240);
    eng::MenuFocus modal(dialog, eng::MenuFocus::Arrows::MoveFocus, eng::MenuFocus::Keys::Modal);
    modal.enter();
    key(eng::NavigationKey::Left);
    key(eng::NavigationKey::PageDown);
    // The count stays at 1 from the Left sent before the dialog opened. PageDown does not move the
    // focus, yet a modal scope keeps it as well.
    EXPECT_EQ(under.keys, 1) << "nothing reaches the screen under the dialog";
    key(eng::NavigationKey::Tab);
    EXPECT_EQ(modal.focusedItem(), dialogButton);
    EXPECT_EQ(screen.focusedItem(), nullptr);

    // The scope was built on the dialog node, so it leaves while that node is still in the tree.
    modal.leave();
    dialog->removeFromParentAndCleanup(true);
    key(eng::NavigationKey::Tab);
    // The screen's scope had no focus until now, so this first Tab lands on its only button.
    EXPECT_EQ(screen.focusedItem(), screenButton) << "the screen answers again once the dialog went";
    screen.leave();
}

TEST_F(MenuFocusTest, APageWithoutButtonsTakesEnterAndLeavesEscapeToTheBackKey) {
    int turned = 0;
    // The callback holds turned by reference, so the counter is declared before the page and
    // outlives it.
    eng::ModalKeys page([&] { ++turned; });
    page.enter();
    key(eng::NavigationKey::Enter);
    key(eng::NavigationKey::Right);
    director->keyPressed(eng::KeypadKey::Back);
    EXPECT_EQ(turned, 1);
    // Right has no effect on the page but is kept from the screen all the same; of the three keys
    // only Back gets through.
    EXPECT_EQ(under.keys, 0);
    EXPECT_EQ(under.backs, 1);
    page.leave();
}

}  // namespace
