// A dialog button's caption stays on its button whatever the language.
#include "DialogTestEnv.h"

#include "View/Dialog/ExtMenuItemImage.h"
#include "engine/widgets/LabelTTF.h"

namespace {

class ButtonCaptionTest : public dialogtest::DialogTest {};

// Each caption is judged by the label's scale, exactly 1 when it fits and below 1 when it had to
// shrink. The button picture is a shipped one, so its real width decides which captions are too
// long.
TEST_F(ButtonCaptionTest, ALongCaptionIsSetSmallerToFitItsButtonAndAShortOneIsLeftAlone) {
    const std::string green = "sbResources/Common/greenBtn.png";
    struct Case {
        const char* caption;
        bool shrinks;
    };
    for (const Case& c : {Case{"确定", false}, Case{"OK", false}, Case{"Keep playing for a while longer", true}}) {
        ExtMenuItemImage* button = ExtMenuItemImage::create(green, green, c.caption, 32.0f, nullptr, nullptr, false);
        ASSERT_NE(button, nullptr);
        eng::LabelTTF* label = button->getTextLabel();
        ASSERT_NE(label, nullptr);
        // The content width is the unscaled text width, so it is multiplied by the scale to get
        // what is seen. The limit adds half a unit for rounding.
        const float shown = label->getContentSize().width * label->getScale();
        EXPECT_LE(shown, button->getContentSize().width * ExtMenuItemImage::CAPTION_WIDTH_SHARE + 0.5f) << c.caption;
        EXPECT_EQ(label->getScale() < 1.0f, c.shrinks) << c.caption;
    }
    // A new caption on the same button is fitted again.
    ExtMenuItemImage* button = ExtMenuItemImage::create(green, green, "Keep playing for a while longer", 32.0f, nullptr,
                                                        nullptr, false);
    // The scale must return to exactly 1, not stay at what the long caption needed.
    button->setBtnText("Go");
    EXPECT_EQ(button->getTextLabel()->getScale(), 1.0f);
}

}  // namespace
