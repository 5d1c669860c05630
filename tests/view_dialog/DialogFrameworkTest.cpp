// The modal framework: priorities, swallowing, one finger at a time,
// cancelled presses, composed dialogs and the button's pop-in.

#include "DialogTestEnv.h"

#include "View/Dialog/BaseModeDialog.h"
#include "View/Dialog/ExtBaseModeDialog.h"
#include "View/Dialog/ExtMenuItemImage.h"
#include "View/Dialog/FullScreenShadeComponent.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"

using dialogtest::DialogTest;
using dialogtest::Underneath;

namespace {

// Opens real dialogs on a headless engine, injects finger events at fixed points and reads click
// counters to see who got them. The fixture puts a touch-taking layer under the dialogs, so a
// count of zero there shows that the dialog kept the touch to itself. One test dialog passes
// touches straight to its menu, the other through tagged components in a container. Touches and
// removals take a stepped frame before their outcome is read. The last tests leave dialogs aside
// and check the menu button on its own: its animations, and the defaults of its create forms.
const eng::Vec2 BUTTON_SPOT(400, 240);
// The button reaches from x 350 to 450 and from y 215 to 265, so this point is well clear of it.
const eng::Vec2 EMPTY_SPOT(100, 100);

// A dialog with one 100 × 50 button in the middle of the screen.
class ButtonDialog : public BaseModeDialog {
public:
    // Until autorelease() nothing else owns the object, so a failed init() deletes it by hand. The
    // menu is not built here: the caller must still run initialize() and add the dialog to a
    // parent that keeps it alive.
    static ButtonDialog* create() {
        auto* d = new ButtonDialog();
        if (!d->init()) {
            delete d;
            return nullptr;
        }
        d->autorelease();
        return d;
    }
    void initialize() {
        menu = eng::Menu::create();
        ExtMenuItemImage* button = ExtMenuItemImage::create("test/btn.png", "test/btn.png", this,
                                                            menu_selector(ButtonDialog::onButton), false);
        // The button sits at the menu's origin, so the menu's position alone decides where it
        // lands on screen.
        button->setPosition(0, 0);
        menu->addChild(button);
        menu->setPosition(BUTTON_SPOT);
        addChild(menu);
        touchTarget = menu;
    }
    void onButton(eng::Ref*) { ++clicks; }
    // Counts activations, not touches: a press that is still held leaves it unchanged.
    int clicks = 0;
    eng::Menu* menu = nullptr;
};

class FrameworkTest : public DialogTest {
protected:
    // The base SetUp must run first because it creates the folder that picture() writes to. The
    // pictures must exist before a test creates its dialog, since the buttons load them at once.
    void SetUp() override {
        DialogTest::SetUp();
        picture("test/btn.png", 100, 50);
        picture("sbResources/Common/tou4ming2.png", 4, 4, {0, 0, 0, 0});
        under = Underneath::create();
        scene->addChild(under);
    }
    // The dialog is filled before it enters the scene, and the stepped frame comes before a test
    // reads its priority or sends it a touch.
    ButtonDialog* openDialog() {
        ButtonDialog* d = ButtonDialog::create();
        d->initialize();
        scene->addChild(d, 100);
        backend->step(1);
        return d;
    }
    Underneath* under = nullptr;
};

TEST_F(FrameworkTest, NewestDialogTakesTouchesFirstAndTheCounterOnlyFalls) {
    // Read rather than written as a number: the counter is static and is never raised again, so
    // earlier tests in the same run have already lowered it.
    const int start = BaseModeDialog::touchPriority;
    ButtonDialog* first = openDialog();
    ButtonDialog* second = openDialog();
    EXPECT_EQ(first->getRegisteredPriority(), start);
    EXPECT_EQ(second->getRegisteredPriority(), start - 1);

    // Both buttons lie at the same spot, so only the priority decides. The lower number, start -
    // 1, is served first.
    backend->tap(BUTTON_SPOT);
    backend->step(1);
    EXPECT_EQ(second->clicks, 1);
    EXPECT_EQ(first->clicks, 0);
    EXPECT_EQ(under->touches, 0);

    second->removeFromParentAndCleanup(true);
    backend->step(1);
    backend->tap(BUTTON_SPOT);
    backend->step(1);
    EXPECT_EQ(first->clicks, 1);

    // Closing dialogs never gives priorities back.
    first->removeFromParentAndCleanup(true);
    backend->step(1);
    ButtonDialog* third = openDialog();
    // A dialog takes the current value and then lowers the counter. The three dialogs got start,
    // start - 1 and start - 2, which leaves start - 3 for the next one, although two are already
    // closed.
    EXPECT_EQ(third->getRegisteredPriority(), start - 2);
    EXPECT_EQ(BaseModeDialog::touchPriority, start - 3);
}

TEST_F(FrameworkTest, ATapBesideTheButtonsIsEatenAndDoesNothing) {
    ButtonDialog* dialog = openDialog();
    backend->tap(EMPTY_SPOT);
    backend->step(1);
    EXPECT_EQ(dialog->clicks, 0);
    EXPECT_EQ(under->touches, 0);
}

TEST_F(FrameworkTest, ASecondFingerIsEatenAndOnlyTheFirstEndsThePress) {
    ButtonDialog* dialog = openDialog();
    backend->touchDown(0, BUTTON_SPOT);
    backend->step(1);
    backend->touchDown(1, BUTTON_SPOT);
    backend->step(1);
    EXPECT_TRUE(dialog->menu->isTracking());
    // The second finger is lifted right over the button, where a release would normally click. It
    // must neither end the first finger's press nor count as a click.
    backend->touchUp(1, BUTTON_SPOT);
    backend->step(1);
    EXPECT_TRUE(dialog->menu->isTracking());
    EXPECT_EQ(dialog->clicks, 0);
    backend->touchUp(0, BUTTON_SPOT);
    backend->step(1);
    EXPECT_FALSE(dialog->menu->isTracking());
    EXPECT_EQ(dialog->clicks, 1);
    EXPECT_EQ(under->touches, 0);
    // Free again: the next finger presses as usual.
    backend->tap(BUTTON_SPOT);
    backend->step(1);
    EXPECT_EQ(dialog->clicks, 2);
}

TEST_F(FrameworkTest, ACancelledPressStillActivatesTheButton) {
    ButtonDialog* dialog = openDialog();
    backend->touchDown(0, BUTTON_SPOT);
    backend->step(1);
    eng::Director* director = eng::Director::getInstance();
    // Sent to the director directly, which takes UI coordinates, hence the conversion of the
    // point. The cancel counts like a release over the button, so the click arrives.
    director->touchCancel(0, director->convertToUI(BUTTON_SPOT));
    backend->step(1);
    EXPECT_EQ(dialog->clicks, 1);
}

TEST_F(FrameworkTest, TheShadeDimsToOneHundredInHalfASecond) {
    ButtonDialog* dialog = openDialog();
    eng::Node* shade = dialog->getChildByTag(BaseModeDialog::SHADE_TAG);
    ASSERT_NE(shade, nullptr);
    // One frame into a half-second fade towards 100 the shade has gained only a few units, so 20
    // is a generous limit that still catches a shade shown at once.
    EXPECT_LT(shade->getOpacity(), 20);
    seconds(0.6);
    EXPECT_EQ(shade->getOpacity(), 100);
    dialog->fadeOutShade();
    seconds(0.6);
    EXPECT_EQ(shade->getOpacity(), 0);
}

// A composed dialog: a full-screen shade under a component with a button.
class ComposedDialog : public ExtBaseModeDialog {
public:
    static ComposedDialog* create() {
        auto* d = new ComposedDialog();
        if (!d->init()) {
            delete d;
            return nullptr;
        }
        d->autorelease();
        return d;
    }
    void initialize() {
        FullScreenShadeComponent* shade = FullScreenShadeComponent::create();
        shade->initialize(this, callfunc_selector(ComposedDialog::onShade));
        // The tag makes a child of the container one that is offered touches, and the z order sets
        // who is asked first. The shade at 0 comes after the component at 1.
        touchContainer->addChild(shade, 0, LAYER_TYPE_TAG);

        BaseComponent* sub = BaseComponent::create();
        eng::Menu* menu = eng::Menu::create();
        ExtMenuItemImage* button = ExtMenuItemImage::create("test/btn.png", "test/btn.png", this,
                                                            menu_selector(ComposedDialog::onButton), false);
        menu->addChild(button);
        menu->setPosition(BUTTON_SPOT);
        sub->addChild(menu);
        // Names the menu as the part that answers for this component, as touchTarget does in the
        // simple dialog. A tap beside the button is declined and falls to the shade.
        sub->setTouchTarget(menu);
        touchContainer->addChild(sub, 1, LAYER_TYPE_TAG);

        // Not tagged: never asked.
        touchContainer->addChild(Underneath::create(), 2);
        addChild(touchContainer.get());
    }
    void onShade() { ++shadeTaps; }
    void onButton(eng::Ref*) { ++buttonTaps; }
    int shadeTaps = 0;
    int buttonTaps = 0;
};

TEST_F(FrameworkTest, ComposedDialogGivesTheTopComponentFirstChanceAndTheShadeTheRest) {
    ComposedDialog* dialog = ComposedDialog::create();
    dialog->initialize();
    scene->addChild(dialog, 100);
    backend->step(1);

    backend->tap(BUTTON_SPOT);
    backend->step(1);
    EXPECT_EQ(dialog->buttonTaps, 1);
    EXPECT_EQ(dialog->shadeTaps, 0);

    backend->tap(EMPTY_SPOT);
    backend->step(1);
    EXPECT_EQ(dialog->buttonTaps, 1);
    EXPECT_EQ(dialog->shadeTaps, 1);
    EXPECT_EQ(under->touches, 0);
}

TEST_F(FrameworkTest, AComposedDialogFollowsTheFingerItTookToo) {
    ComposedDialog* dialog = ComposedDialog::create();
    dialog->initialize();
    scene->addChild(dialog, 100);
    backend->step(1);

    backend->touchDown(0, BUTTON_SPOT);
    backend->step(1);
    // On its own this finger would tap the shade. While finger 0 holds the dialog it must reach
    // neither the shade nor the button.
    backend->touchDown(1, EMPTY_SPOT);
    backend->step(1);
    backend->touchUp(1, EMPTY_SPOT);
    backend->step(1);
    EXPECT_EQ(dialog->buttonTaps, 0);
    EXPECT_EQ(dialog->shadeTaps, 0);
    backend->touchUp(0, BUTTON_SPOT);
    backend->step(1);
    EXPECT_EQ(dialog->buttonTaps, 1);
    EXPECT_EQ(dialog->shadeTaps, 0);
}

TEST_F(FrameworkTest, PopInDuringShrinkOutEndsVisibleAtFullSize) {
    eng::Menu* menu = eng::Menu::create();
    ExtMenuItemImage* button = ExtMenuItemImage::create("test/btn.png", "test/btn.png", nullptr, nullptr, false);
    ASSERT_NE(button, nullptr);
    menu->addChild(button);
    scene->addChild(menu);
    button->setVisible(false, true);
    // Stops partway through the shrink-out, so the pop-in has to take over from a running
    // animation. If the old one went on, its end would hide the button again.
    seconds(0.1);
    EXPECT_LT(button->getScale(), 1.0f);
    button->setVisible(true, true);
    // The pop-in lasts 0.7 s, then the button breathes by ±0.02.
    seconds(0.75);
    EXPECT_TRUE(button->isVisible());
    // The tolerance is the breathing range of 0.02 plus a little for rounding.
    EXPECT_NEAR(button->getScaleX(), 1.0f, 0.021f);

    // A finished shrink-out hides the button.
    button->setVisible(false, true);
    seconds(0.3);
    EXPECT_FALSE(button->isVisible());
}

TEST_F(FrameworkTest, AnimatedButtonSpringsAndGreysWhilePressed) {
    eng::Menu* menu = eng::Menu::create();
    ExtMenuItemImage* button = ExtMenuItemImage::create("test/btn.png", "test/btn.png", "OK", nullptr, nullptr, true);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->getTextLabel(), nullptr);
    EXPECT_EQ(button->getTextLabel()->getString(), "OK");
    menu->addChild(button);
    scene->addChild(menu);
    // Called directly, without a touch. The grey is checked with no frame in between, so it has to
    // be set at once, while the scale gets half a second to settle at 0.8.
    button->selected();
    EXPECT_EQ(button->getColor(), eng::Color3B(122, 122, 122));
    seconds(0.5);
    EXPECT_NEAR(button->getScaleX(), 0.8f, 0.025f);
    button->unselected();
    EXPECT_EQ(button->getColor(), eng::Color3B(255, 255, 255));
    seconds(0.6);
    EXPECT_NEAR(button->getScaleX(), 1.0f, 0.025f);
}

TEST_F(FrameworkTest, EveryButtonFormFillsWhatItLeavesOutWithTheDefaults) {
    const std::string pic = "test/btn.png";  // 100 × 50
    const eng::Color3B red(255, 0, 0), white(255, 255, 255);
    struct Case {
        const char* form;
        ExtMenuItemImage* button;
        eng::Color3B colour;
        float size;
        eng::Vec2 labelAt;
    };
    // The number of floats after the text picks the form: one is the size, two are the offsets,
    // three are the size and then the offsets. The label starts at the picture's centre (50, 25)
    // and moves by half of each offset, so 10 and 6 give (55, 28). Left out, the colour is white
    // and the size 32.
    const Case cases[] = {
        {"all", ExtMenuItemImage::create(pic, pic, "A", red, 20.0f, 10.0f, 6.0f, nullptr, nullptr, false), red, 20, {55, 28}},
        {"size, offsets", ExtMenuItemImage::create(pic, pic, "A", 20.0f, 10.0f, 6.0f, nullptr, nullptr, false), white, 20, {55, 28}},
        {"colour, size", ExtMenuItemImage::create(pic, pic, "A", red, 20.0f, nullptr, nullptr, false), red, 20, {50, 25}},
        {"size", ExtMenuItemImage::create(pic, pic, "A", 20.0f, nullptr, nullptr, false), white, 20, {50, 25}},
        {"colour, offsets", ExtMenuItemImage::create(pic, pic, "A", red, 10.0f, 6.0f, nullptr, nullptr, false), red, 32, {55, 28}},
        {"offsets", ExtMenuItemImage::create(pic, pic, "A", 10.0f, 6.0f, nullptr, nullptr, false), white, 32, {55, 28}},
        {"colour", ExtMenuItemImage::create(pic, pic, "A", red, nullptr, nullptr, false), red, 32, {50, 25}},
        {"text", ExtMenuItemImage::create(pic, pic, "A", nullptr, nullptr, false), white, 32, {50, 25}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.button, nullptr) << c.form;
        eng::LabelTTF* label = c.button->getTextLabel();
        ASSERT_NE(label, nullptr) << c.form;
        EXPECT_EQ(label->getColor(), c.colour) << c.form;
        EXPECT_FLOAT_EQ(label->getFontSize(), c.size) << c.form;
        EXPECT_EQ(label->getPosition(), c.labelAt) << c.form;
        EXPECT_TRUE(c.button->isSoundEnabled()) << c.form;
    }
    // Without a text there is no label at all, so callers must expect null from getTextLabel(). A
    // missing normal picture makes create() itself return null.
    ExtMenuItemImage* bare = ExtMenuItemImage::create(pic, pic, nullptr, nullptr, false);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getTextLabel(), nullptr);
    EXPECT_EQ(ExtMenuItemImage::create("no-such.png", pic, nullptr, nullptr, false), nullptr);
}

}  // namespace
