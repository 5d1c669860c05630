// TTF and bitmap-font labels, with the shipped fonts of the content folder.

#include "WidgetTestSupport.h"

#include "engine/core/Scene.h"
#include "engine/core/Texture2D.h"
#include "engine/widgets/FontCache.h"
#include "engine/widgets/LabelBMFont.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/TextLayout.h"

namespace {

using widgettest::HeadlessFixture;

class Labels : public HeadlessFixture {};

TEST_F(Labels, MeasuresTextWithItsFontAndSize) {
    eng::Font* font = eng::FontCache::getInstance().font("fonts/cartoon.ttf", 24);
    ASSERT_NE(font, nullptr);
    eng::LabelTTF* label = eng::LabelTTF::create("Find 3 apples", "fonts/cartoon.ttf", 24);
    ASSERT_NE(label, nullptr);
    eng::Size size = label->getContentSize();
    // The label's width is the measured width rounded up to a whole number, and the height of a
    // single line is the font's line skip.
    EXPECT_FLOAT_EQ(size.width, std::ceil(font->measure("Find 3 apples")));
    EXPECT_FLOAT_EQ(size.height, static_cast<float>(font->lineSkip()));
    EXPECT_GT(size.width, 60);

    eng::LabelTTF* bigger = eng::LabelTTF::create("Find 3 apples", "fonts/cartoon.ttf", 48);
    EXPECT_NEAR(bigger->getContentSize().width, 2 * size.width, size.width * 0.15f);

    // Empty text must shrink the label to nothing in both directions, without keeping the height
    // of one line.
    label->setString("");
    EXPECT_FLOAT_EQ(label->getContentSize().width, 0);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 0);
}

TEST_F(Labels, WrapsChineseInsideItsBoxWithoutLeadingClosingPunctuation) {
    const std::string text = "找到所有的苹果，然后点击确定按钮。再来一次！";
    eng::LabelTTF* label = eng::LabelTTF::create(text, "fonts/cartoon.ttf", 20);
    ASSERT_NE(label, nullptr);
    const float oneLine = label->getContentSize().width;
    // Three lines can hold at most 3 / 3.2 of the text's width, so wrapping needs four or more.
    const float box = oneLine / 3.2f;
    // A height of 0 lets the label grow with its lines. Setting the box on an existing label must
    // wrap the text again.
    label->setDimensions(eng::Size(box, 0));  // set after creation
    const auto& lines = label->getLines();
    ASSERT_GE(lines.size(), 4u);
    std::string joined;
    eng::Font* font = eng::FontCache::getInstance().font("fonts/cartoon.ttf", 20);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        joined += lines[i];
        EXPECT_LE(font->measure(lines[i]), box) << lines[i];
        // The first line is exempt, as no line break decides how it starts.
        if (i > 0) {
            EXPECT_FALSE(eng::isClosingPunctuation(eng::decodeUtf8(lines[i]).front())) << lines[i];
        }
    }
    EXPECT_EQ(joined, text);  // nothing lost, nothing added
    EXPECT_FLOAT_EQ(label->getContentSize().width, box);
    // The height is the number of lines times the line skip, while the width is that of the box
    // even where lines are shorter.
    EXPECT_FLOAT_EQ(label->getContentSize().height, static_cast<float>(font->lineSkip() * lines.size()));

    label->setDimensions(eng::Size(box, 30));  // a fixed box keeps its size
    EXPECT_FLOAT_EQ(label->getContentSize().height, 30);
}

TEST_F(Labels, AlignsInsideTheBox) {
    eng::LabelTTF* left = eng::LabelTTF::create("ok", "fonts/cartoon.ttf", 30, eng::Size(200, 40), eng::TextAlignment::Left);
    eng::LabelTTF* right =
        eng::LabelTTF::create("ok", "fonts/cartoon.ttf", 30, eng::Size(200, 40), eng::TextAlignment::Right);
    eng::RefPtr<eng::LabelTTF> keepLeft(left), keepRight(right);  // alive across the frames below
    for (auto* label : {left, right}) {
        label->setAnchorPoint(eng::Vec2(0, 0));
        label->setPosition(eng::Vec2(100, 100));
        scene->addChild(label);
        frames(1);
        eng::Image shot = backend().captureDesignArea();
        // With its anchor at the bottom left, the box covers x from 100 to 300 and y from 100 to
        // 140. Only the outer 50 columns on each side are scanned, so ink in one strip and none in
        // the other shows the alignment.
        auto inked = [&](int x0, int x1) {
            for (int x = x0; x < x1; ++x)
                for (int y = 100; y < 140; ++y)
                    if (screenAt(shot, x, y).r > 128) return true;
            return false;
        };
        bool isLeft = label == left;
        EXPECT_EQ(inked(100, 150), isLeft);
        EXPECT_EQ(inked(250, 300), !isLeft);
        // Taken off the stage so that the left label's ink is not captured together with the right
        // one.
        label->removeFromParent();
    }
}

TEST_F(Labels, SystemFontNameFallsBackToTheBundledFontWithALogLine) {
    eng::LabelTTF* label = eng::LabelTTF::create("2个金币", "Marker Felt", 40);
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->getContentSize().width, 0);
    EXPECT_TRUE(logged("\"Marker Felt\" is not a font file here; using fonts/cartoon.ttf"));
    eng::LabelTTF* same = eng::LabelTTF::create("2个金币", "fonts/cartoon.ttf", 40);
    // The same texture pointer means renderings are shared by the font actually used, not by the
    // name that was asked for.
    EXPECT_EQ(same->getTexture(), label->getTexture());  // one cached rendering for both
}

TEST_F(Labels, BitmapFontLabelLaysOutGlyphsFromTheDescriptor) {
    eng::LabelBMFont* clock = eng::LabelBMFont::create("01:05", "fonts/time.fnt");
    ASSERT_NE(clock, nullptr);
    // The descriptor is parsed separately here, so the expected size comes from the font data and
    // not from the label under test.
    auto font = eng::parseBitmapFont(*eng::FileUtils::getInstance().getFileData("fonts/time.fnt"));
    ASSERT_TRUE(font.font);
    float advance = 0;
    // The expected width is the plain sum of the five glyph advances, without any kerning.
    for (char c : std::string("01:05")) advance += static_cast<float>(font.font->glyph(static_cast<char32_t>(c))->xAdvance);
    EXPECT_FLOAT_EQ(clock->getContentSize().width, advance);
    EXPECT_FLOAT_EQ(clock->getContentSize().height, static_cast<float>(font.font->lineHeight));

    clock->setPosition(eng::Vec2(400, 240));
    scene->addChild(clock);
    frames(1);
    eng::Image shot = backend().captureDesignArea();
    // Counts the pixels whose red and green add up to more than 100, in a 100 by 50 window centred
    // on the label's position.
    int inked = 0;
    for (int x = 350; x < 450; ++x)
        for (int y = 215; y < 265; ++y) inked += screenAt(shot, x, y).r + screenAt(shot, x, y).g > 100;
    EXPECT_GT(inked, 50);

    // A missing descriptor yields null and not an empty label, so callers have to check.
    EXPECT_EQ(eng::LabelBMFont::create("1", "fonts/none.fnt"), nullptr);
}

// Uses no fixture because it needs two backends of different sizes, and so it sets the content
// folder itself.
TEST(LabelsInALargeWindow, RenderAtTheWindowsPixelsButMeasureInPoints) {
    eng::FileUtils::getInstance().setContentRoot(SHARPEYES_CONTENT_DIR);
    float points = 0;
    {
        // The inner scope destroys this backend before the larger one is created. Only the
        // measured width is carried over, as a plain number.
        eng::HeadlessBackend small(800, 480);
        points = eng::LabelTTF::create("Find 3 apples", "fonts/cartoon.ttf", 24)->getContentSize().width;
    }
    eng::HeadlessBackend large(1600, 960);  // two pixels per point
    ASSERT_TRUE(large.ok());
    eng::LabelTTF* label = eng::LabelTTF::create("Find 3 apples", "fonts/cartoon.ttf", 24);
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(label->getContentSize().width, points, points * 0.04f);  // hinting differs a little by size
    // The texture holds two pixels for each point of the label's width, with 2 pixels of slack for
    // rounding.
    EXPECT_NEAR(static_cast<float>(label->getTexture()->getPixelsWide()), 2 * label->getContentSize().width, 2);
    auto* scene = eng::Scene::create();
    label->setPosition(eng::Vec2(400, 240));
    scene->addChild(label);
    eng::Director::getInstance()->runWithScene(scene);
    large.step(1);
    // Drawn over the same points as at one pixel per point.
    eng::Image shot = large.captureDesignArea();
    auto inkedColumn = [&](float xPoint) {
        // The capture has two pixels per point, so point 400 is column 800. Rows 440 to 519 are
        // points 220 to 259, around the label's centre at 240.
        int px = static_cast<int>(xPoint * 2);
        for (int y = 440; y < 520; ++y)
            if (shot.pixelAt(px, y).r > 128) return true;
        return false;
    };
    // Two columns just inside the left edge are tried, since one of them alone may miss the first
    // letter's stroke.
    EXPECT_TRUE(inkedColumn(400 - points / 2 + 4) || inkedColumn(400 - points / 2 + 6));
    // Blank columns 6 points outside both edges show that the doubled texture was not drawn at
    // twice its size.
    EXPECT_FALSE(inkedColumn(400 - points / 2 - 6));
    EXPECT_FALSE(inkedColumn(400 + points / 2 + 6));
}

}  // namespace
