// The desktop program from launch, headless and scripted: logo, start menu,
// start, loading, the intro video (a frame mid-way, then a tap skips it) and
// on towards the map, with the analytics texts in order.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TempDir.h"
#include "engine/core/Image.h"

namespace {

using testsupport::ProgramRun;
using testsupport::runProgram;

// The "text" of every line of analytics.jsonl, in order.
std::vector<std::string> analyticsTexts(const std::string& file) {
    std::vector<std::string> texts;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const std::string key = "\"text\":\"";
        std::size_t at = line.find(key);
        if (at == std::string::npos) continue;
        at += key.size();
        texts.push_back(line.substr(at, line.find('"', at) - at));
    }
    return texts;
}

TEST(FrontEndRunTest, FromLaunchThroughTheMenuAndTheIntroVideo) {
    const TempDir scratch;
    const std::string& dir = scratch.path();
    ASSERT_FALSE(dir.empty());
    const std::string menu = dir + "/menu.png", video = dir + "/video.png";
    std::ofstream(dir + "/run.script") << "at 5.6 shot " << menu << "\n"
                                       << "at 6 tap 280 134\n"
                                       << "at 10 shot " << video << "\n"
                                       << "at 10.5 tap 400 240\n"
                                       << "at 12 quit\n";
    const ProgramRun run = runProgram(SHARPEYES_BINARY, {"--headless", "--content", SHARPEYES_CONTENT_DIR,
                                                         "--data-dir", dir, "--script", dir + "/run.script"});
    const std::string& output = run.output;
    ASSERT_EQ(run.status, 0) << output;

    const std::vector<std::string> expected = {"startScene", "do_register,", "kaishi,", "do_play,", "juqing,", "bigmap"};
    EXPECT_EQ(analyticsTexts(dir + "/analytics.jsonl"), expected) << output;
    EXPECT_NE(output.find("host video: skipped"), std::string::npos) << output;

    // The menu is drawn (sky at the top, not the logo's white) and the video
    // fills the screen between black bars.
    eng::Image picture;
    ASSERT_TRUE(picture.initWithFile(menu)) << output;
    const eng::Image::Pixel sky = picture.pixelAt(400, 20);
    EXPECT_LT(sky.r, 200) << "the start menu's sky";
    ASSERT_TRUE(picture.initWithFile(video)) << output;
    const eng::Image::Pixel bar = picture.pixelAt(400, 5), middle = picture.pixelAt(400, 240);
    EXPECT_EQ(bar.r + bar.g + bar.b, 0) << "letterbox bar";
    EXPECT_GT(middle.r + middle.g + middle.b, 100) << "a picture of the video";
}

}  // namespace
