// The desktop program from launch, headless and scripted: the logo fades in
// on white, stays, and fades out again.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ProgramRun.h"
#include "TempDir.h"
#include "engine/core/Image.h"

namespace {

using testsupport::ProgramRun;
using testsupport::runProgram;

// Compares exactly, with no tolerance: a channel at 254 already counts as coloured, so a logo that
// has not quite faded out is caught.
bool isWhite(const eng::Image::Pixel& p) { return p.r == 255 && p.g == 255 && p.b == 255; }

TEST(LogoRunTest, TheLogoFadesInOnWhiteAndOutAgain) {
    const TempDir scratch;
    const std::string& dir = scratch.path();
    ASSERT_FALSE(dir.empty());
    const std::string before = dir + "/before.png", shown = dir + "/shown.png", after = dir + "/after.png";
    // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
    // the script before the program starts and reads it.
    std::ofstream(dir + "/logo.script") << "at 0.4 shot " << before << "\nat 2.5 shot " << shown << "\nat 4.8 shot "
                                        << after << "\nat 5 quit\n";
    const ProgramRun run = runProgram(SHARPEYES_BINARY, {"--headless", "--content", SHARPEYES_CONTENT_DIR,
                                                         "--data-dir", dir, "--script", dir + "/logo.script"});
    const std::string& output = run.output;
    ASSERT_EQ(run.status, 0) << output;

    eng::Image picture;
    ASSERT_TRUE(picture.initWithFile(before)) << output;
    // The middle is worked out from the first picture and used for the later two as well, so the
    // three shots must have the same size.
    const int cx = picture.width() / 2, cy = picture.height() / 2;
    EXPECT_TRUE(isWhite(picture.pixelAt(cx, cy))) << "no logo before 0.5 s";

    ASSERT_TRUE(picture.initWithFile(shown)) << output;
    int coloured = 0;
    // Thirteen points across the middle row; a single coloured one is enough, so white gaps within
    // the logo do no harm.
    for (int dx = -60; dx <= 60; dx += 10) coloured += isWhite(picture.pixelAt(cx + dx, cy)) ? 0 : 1;
    EXPECT_GT(coloured, 0) << "the logo stands in the middle";
    EXPECT_TRUE(isWhite(picture.pixelAt(5, 5)));

    ASSERT_TRUE(picture.initWithFile(after)) << output;
    for (int dx = -60; dx <= 60; dx += 10) EXPECT_TRUE(isWhite(picture.pixelAt(cx + dx, cy))) << "faded out";
}

}  // namespace
