// Menu touch rules and menu items.

#include "WidgetTestSupport.h"

#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"

namespace {

using widgettest::HeadlessFixture;

// Each press appends the item that sent it, so the list gives both how many activations happened
// and in what order. The pointers are borrowed and serve only for comparison with the fixture's
// items.
class Presses : public eng::Ref {
public:
    // The downcast is unchecked, so this selector may be attached only to something that passes a
    // MenuItem as its sender.
    void onPress(eng::Ref* sender) { pressed.push_back(static_cast<eng::MenuItem*>(sender)); }
    std::vector<eng::MenuItem*> pressed;
};

// Two items in one menu, with a plain node between the menu and the scene so that a test can hide
// an ancestor without touching the menu itself.
class Menus : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        // The size matters to the tests below: with 100 × 50, an item reaches 50 points sideways
        // and 25 up and down from its centre.
        std::string pic = writeSolid("button.png", 100, 50, {200, 50, 50, 255});
        a = eng::MenuItemImage::create(pic, pic, &target, menu_selector(Presses::onPress));
        b = eng::MenuItemImage::create(pic, pic, &target, menu_selector(Presses::onPress));
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // with null items.
        ASSERT_TRUE(a && b);
        a->setPosition(eng::Vec2(-200, 0));  // menu space: the menu sits at the window centre
        b->setPosition(eng::Vec2(200, 0));
        // The null pointer ends the variable argument list; without it the call would read past
        // the last item.
        menu = eng::Menu::create(a, b, nullptr);
        holder = eng::Node::create();
        holder->addChild(menu);
        scene->addChild(holder);
        frames(1);
    }
    void tap(eng::Vec2 p) {
        backend().tap(p);
        frames(1);
    }
    Presses target;
    eng::MenuItemImage* a = nullptr;
    eng::MenuItemImage* b = nullptr;
    eng::Menu* menu = nullptr;
    eng::Node* holder = nullptr;
    // Window points: the menu's centre (400, 240) plus the items' offsets of -200 and 200. The
    // third point is 160 above both items, far outside their 25-point half height.
    const eng::Vec2 onA{200, 240}, onB{600, 240}, nowhere{400, 400};
};

TEST_F(Menus, TapActivatesTheItemUnderTheFingerOnly) {
    tap(onA);
    // The miss comes after the hit, so a single recorded press proves both that the first tap
    // counted and that the second did not.
    tap(nowhere);
    ASSERT_EQ(target.pressed.size(), 1u);
    EXPECT_EQ(target.pressed[0], a);
    EXPECT_EQ(menu->getTouchPriority(), eng::Menu::kDefaultPriority);
}

// A handler under the menu, at the screens' priority.
struct Below : eng::TouchDelegate {
    // Claims what it is offered, so the counter shows which touches got past the menu.
    bool touchBegan(eng::Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

TEST_F(Menus, SwallowsTheTouchesItClaimsOnly) {
    Below below;
    // Priority 0 puts this handler after the menu, so it hears of a touch only when the menu has
    // let it through.
    director->getTouchDispatcher()->addTargetedDelegate(&below, 0, false);
    tap(onA);
    EXPECT_EQ(below.began, 0);
    tap(nowhere);
    EXPECT_EQ(below.began, 1);
    // The delegate lives on the stack and must be unregistered before it goes out of scope. The
    // checks above are non-fatal, so a failed one still reaches this line.
    director->getTouchDispatcher()->removeDelegate(&below);
}

// Each obstacle is lifted before the next is set, so each of the three taps is blocked by one
// cause alone. One check for an empty list then covers them all.
TEST_F(Menus, RefusesWhileDisabledInvisibleOrAlreadyTracking) {
    menu->setEnabled(false);
    tap(onA);
    menu->setEnabled(true);
    holder->setVisible(false);  // an invisible ancestor
    tap(onA);
    holder->setVisible(true);
    a->setEnabled(false);
    tap(onA);
    a->setEnabled(true);
    EXPECT_TRUE(target.pressed.empty());

    // A second finger while the first is held is refused; only the first activates.
    backend().touchDown(1, onA);
    // Finger 2 lands on a free, enabled item, so only the touch already being tracked can be the
    // reason for refusing it.
    backend().touchDown(2, onB);
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    // The refused finger lifts first. Had the menu listened to it, b would be recorded ahead of a.
    backend().touchUp(2, onB);
    backend().touchUp(1, onA);
    frames(1);
    ASSERT_EQ(target.pressed.size(), 1u);
    EXPECT_EQ(target.pressed[0], a);
}

TEST_F(Menus, MovingReselectsEndingActivatesCancellingDoesNot) {
    backend().touchDown(1, onA);
    EXPECT_TRUE(a->isSelected());
    backend().touchMove(1, onB);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    // Leaving the items clears the selection but does not end the tracking: the next move back
    // onto b selects it again.
    backend().touchMove(1, nowhere);
    EXPECT_FALSE(b->isSelected());
    backend().touchMove(1, onB);
    // The item under the finger at the end is the one activated, here b, although the touch began
    // on a.
    backend().touchUp(1, onB);
    frames(1);
    ASSERT_EQ(target.pressed.size(), 1u);
    EXPECT_EQ(target.pressed[0], b);
    EXPECT_FALSE(b->isSelected());

    backend().touchDown(1, onA);
    // This call goes to the director directly and takes UI coordinates, so the design point is
    // converted first.
    director->touchCancel(1, director->convertToUI(onA));
    frames(1);
    // The count is still the one press of b from the first half.
    EXPECT_EQ(target.pressed.size(), 1u);
    EXPECT_FALSE(a->isSelected());
    EXPECT_FALSE(menu->isTracking());
}

TEST_F(Menus, TouchesTurnedOffMidTouchAreForgotten) {
    // A dialog opening under a held finger turns the menu's touches off; the
    // finger lifts while nobody tells the menu. Turned back on, it works.
    backend().touchDown(1, onA);
    ASSERT_TRUE(menu->isTracking());
    menu->setTouchEnabled(false);
    EXPECT_FALSE(menu->isTracking());
    EXPECT_FALSE(a->isSelected());
    // The menu no longer hears this lift, so its tracking must have been dropped when touches were
    // turned off, or the tap on b would be refused.
    backend().touchUp(1, onA);
    menu->setTouchEnabled(true);
    tap(onB);
    ASSERT_EQ(target.pressed.size(), 1u);
    EXPECT_EQ(target.pressed[0], b);
}

TEST_F(Menus, ForwardedTouchesWorkByHand) {
    // A dialog that takes every touch itself hands them to its menu.
    director->getTouchDispatcher()->removeDelegate(menu);
    frames(1);
    eng::Touch touch(7, onB, director->convertToUI(onB));
    ASSERT_TRUE(menu->touchBegan(&touch));
    EXPECT_FALSE(menu->touchBegan(&touch));  // already tracking
    menu->touchEnded(&touch);
    // No frame runs between the end of the touch and this check: the callback is made inside
    // touchEnded.
    ASSERT_EQ(target.pressed.size(), 1u);
    EXPECT_EQ(target.pressed[0], b);
    eng::Touch outside(8, nowhere, director->convertToUI(nowhere));
    EXPECT_FALSE(menu->touchBegan(&outside));
}

TEST_F(Menus, HitRectangleIgnoresTheItemsScaleAndRotation) {
    a->setScale(3);
    a->setRotation(45);
    // The scaled picture reaches 150 by 75 points from its centre. Turned back by 45 degrees, an
    // offset of 80 is about 57 along each axis, so the point lies on the picture, yet beyond the
    // unscaled half width of 50.
    tap(eng::Vec2(200 + 80, 240));  // inside the scaled picture, outside the item's own rectangle
    EXPECT_TRUE(target.pressed.empty());
    tap(eng::Vec2(200 + 45, 240 + 20));
    EXPECT_EQ(target.pressed.size(), 1u);
    // In menu space, the position (-200, 0) less half the size gives the corner (-250, -25).
    EXPECT_EQ(a->rect(), eng::Rect(-250, -25, 100, 50));
}

TEST_F(Menus, ItemPicturesFollowStateAndColour) {
    std::string n = writeSolid("n.png", 10, 10, {255, 255, 255, 255});
    std::string s = writeSolid("s.png", 10, 10, {255, 255, 255, 255});
    std::string d = writeSolid("d.png", 10, 10, {255, 255, 255, 255});
    eng::MenuItemImage* item = eng::MenuItemImage::create(n, s, d);
    ASSERT_NE(item, nullptr);
    item->selected();
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    item->unselected();
    item->setEnabled(false);
    EXPECT_TRUE(item->getDisabledImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    item->setColor(eng::Color3B(122, 122, 122));
    // The normal picture is hidden at this point, since the item is disabled, and takes the colour
    // all the same.
    EXPECT_EQ(item->getNormalImage()->getColor(), eng::Color3B(122, 122, 122));
    EXPECT_EQ(item->getSelectedImage()->getColor(), eng::Color3B(122, 122, 122));
    EXPECT_EQ(eng::MenuItemImage::create("missing.png", ""), nullptr);
}

class ToggleWatch : public eng::Ref {
public:
    // The index is read during the callback, which makes the order of advancing and calling back
    // visible.
    void onToggle(eng::Ref* sender) { seen.push_back(static_cast<eng::MenuItemToggle*>(sender)->getSelectedIndex()); }
    std::vector<unsigned> seen;
};

TEST_F(Menus, ToggleAdvancesBeforeCallingBack) {
    std::string on = writeSolid("on.png", 20, 20, {0, 255, 0, 255});
    std::string off = writeSolid("off.png", 20, 20, {255, 0, 0, 255});
    ToggleWatch watch;
    eng::MenuItemToggle* toggle = eng::MenuItemToggle::create(
        &watch, menu_selector(ToggleWatch::onToggle),
        {eng::MenuItemImage::create(on, on), eng::MenuItemImage::create(off, off)});
    ASSERT_NE(toggle, nullptr);
    toggle->activate();
    toggle->activate();
    toggle->activate();
    // With two entries the index goes from 0 to 1, wraps to 0, then to 1. Calling back before
    // advancing would give 0, 1, 0.
    EXPECT_EQ(watch.seen, (std::vector<unsigned>{1, 0, 1}));
    toggle->setEnabled(false);
    toggle->activate();
    EXPECT_EQ(watch.seen.size(), 3u);
}

}  // namespace
