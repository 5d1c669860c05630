// The shipped sprite sheets and the clock's bitmap font, read with the
// engine's own readers: every sheet names frames and a page that exists,
// and the clock font has every character a clock shows.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/scenefile/SheetFrames.h"
#include "engine/widgets/BitmapFontFormat.h"

namespace fs = std::filesystem;

namespace {

// Reads content files whole and passes their bytes to eng::readSheetFrames or
// eng::parseBitmapFont, then checks the parsed result against what is on disk and against the
// names and characters looked up by the game. Every test starts from kContent, the directory set
// at build time, and goes through readAll. A reader that returns no value ends the test at once
// with the reader's own error text. Nothing is written, so the tests can run in any order.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const fs::path kContent = SHARPEYES_CONTENT_DIR;

}  // namespace

TEST(ShippedSheets, EveryPlistReadsWithFramesAndAnExistingPage) {
    int sheets = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kContent)) {
        // Skipping other files before the count keeps sheets equal to the number of plists tried.
        if (entry.path().extension() != ".plist") continue;
        ++sheets;
        const std::string where = fs::relative(entry.path(), kContent).string();
        std::string error;
        auto sheet = eng::readSheetFrames(readAll(entry.path()), error);
        ASSERT_TRUE(sheet.has_value()) << where << ": " << error;
        EXPECT_FALSE(sheet->frames.empty()) << where;
        // The page name is taken relative to the plist's own folder, not to kContent.
        EXPECT_TRUE(fs::exists(entry.path().parent_path() / sheet->texture)) << where << ": page " << sheet->texture;
    }
    // With no plist found the loop checks nothing, so an empty or wrong content directory has to
    // fail here.
    EXPECT_GT(sheets, 0);
}

TEST(ShippedSheets, FramesTheCodeLooksUpArePresent) {
    struct Need {
        const char* sheet;
        std::vector<std::string> frames;
    };
    // The loops below fill needs[0] and needs[2] by position, so a change of order here must be
    // made there too.
    std::vector<Need> needs = {{"nm.plist", {}}, {"jiejieAction.plist", {"zoupao1.png"}},
                               {"kick_egg_pic.plist", {"kick_egg.png", "kick_egg_oneF.png", "kick_egg_twoF.png",
                                                       "kick_shadow.png", "jindanguangxian_1.png", "jindanguangxian_2.png"}}};
    for (int n = 0; n <= 9; ++n) needs[0].frames.push_back("nm_" + std::to_string(n) + ".png");
    // Counts from 1 without padding, kick_light_1.png to kick_light_32.png, which makes 38 names
    // for this sheet with the six above.
    for (int n = 1; n <= 32; ++n) needs[2].frames.push_back("kick_light_" + std::to_string(n) + ".png");
    for (const auto& need : needs) {
        std::string error;
        auto sheet = eng::readSheetFrames(readAll(kContent / need.sheet), error);
        ASSERT_TRUE(sheet.has_value()) << need.sheet << ": " << error;
        for (const auto& frame : need.frames) EXPECT_TRUE(sheet->frames.count(frame)) << need.sheet << ": " << frame;
    }
}

TEST(ShippedClockFont, HasDigitsAndColonOnItsPage) {
    auto parsed = eng::parseBitmapFont(readAll(kContent / "fonts/time.fnt"));
    ASSERT_TRUE(parsed.font.has_value()) << parsed.error;
    const eng::BitmapFontData& font = *parsed.font;
    for (char32_t c : std::u32string(U"0123456789:")) {
        const eng::BitmapGlyph* g = font.glyph(c);
        ASSERT_NE(g, nullptr) << char(c);
        EXPECT_GT(g->width, 0);
        EXPECT_GT(g->xAdvance, 0);
        // The right edge may touch the page's edge: x 500 with width 12 still fits a scaleW of
        // 512.
        EXPECT_LE(g->x + g->width, font.scaleW);
        EXPECT_LE(g->y + g->height, font.scaleH);
    }
    // Must hold before pages.at(0) below, which throws on a missing key.
    ASSERT_EQ(font.pages.count(0), 1u);
    EXPECT_TRUE(fs::exists(kContent / eng::bitmapFontPagePath("fonts/time.fnt", font.pages.at(0))));
}
