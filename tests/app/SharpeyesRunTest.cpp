// Runs the desktop program headless, as a player's machine would, and reads
// what it logged.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TempDir.h"
#include "engine/core/Image.h"

namespace {

using testsupport::ProgramRun;
using testsupport::runProgram;

// The script times the whole run: away at 1, back at 2, the picture at 2.5 and out at 3. The
// picture is therefore taken after the return, and has to be written before the quit.
TEST(SharpeyesRunTest, HeadlessLaunchRunsFramesAndQuitsCleanly) {
    TempDir data;
    const std::string script = data.file("quit.script");
    const std::string shot = data.file("logo.png");
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the program starts.
    std::ofstream(script) << "# a few seconds of frames, away and back, then out\n"
                             "at 1 background\nat 2 foreground\nat 2.5 shot " << shot << "\nat 3 quit\n";

    ProgramRun run = runProgram(SHARPEYES_BINARY, {"--headless", "--content", SHARPEYES_CONTENT_DIR, "--data-dir",
                                                   data.path(), "--script", script});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> lines = run.lines();

    std::vector<std::string> steps;
    for (const std::string& line : lines) {
        // rfind with position 0 is a prefix test. Keeping 8 characters cuts the line to "launch 1"
        // and the like, so the wording after the step number may change, but a missing, repeated
        // or swapped step fails.
        if (line.rfind("launch ", 0) == 0) steps.push_back(line.substr(0, 8));
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"launch 1", "launch 2", "launch 3", "launch 4",
                                               "launch 5", "launch 6", "launch 7"}))
        << run.output;
    // Host first, then the launch, then away and back.
    std::vector<std::string> order;
    for (const std::string& line : lines) {
        // Matches are added in log order, so the comparison below also requires each of the four
        // to appear exactly once.
        for (const char* start : {"host: ready", "launch 7", "background:", "foreground:"}) {
            if (line.rfind(start, 0) == 0) order.push_back(start);
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"host: ready", "launch 7", "background:", "foreground:"}))
        << run.output;

    // The first scene shows the logo on white.
    eng::Image picture;
    ASSERT_TRUE(picture.initWithFile(shot)) << run.output;
    for (auto [x, y] : {std::pair(5, 5), std::pair(picture.width() - 5, picture.height() - 5)}) {
        eng::Image::Pixel p = picture.pixelAt(x, y);
        // A channel goes no higher than 255, so the sum reaches 765 only when red, green and blue
        // are all full, which is pure white.
        EXPECT_EQ(p.r + p.g + p.b, 3 * 255) << x << "," << y;
    }
}

// Without --content the program reads the content where an installed copy
// keeps it beside itself; in the build tree that place links to the tree's.
TEST(SharpeyesRunTest, WithoutContentOptionABuildTreeRunReadsTheTreesContent) {
    TempDir data;
    const std::string script = data.file("quit.script");
    std::ofstream(script) << "at 0.5 quit\n";
    ProgramRun run = runProgram(SHARPEYES_BINARY, {"--headless", "--data-dir", data.path(), "--script", script});
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string marker = "files: content from ";
    const std::size_t at = run.output.find(marker);
    ASSERT_NE(at, std::string::npos) << run.output;
    const std::size_t from = at + marker.size();
    // The folder is the text between the marker and ", player data", so rewording that log line
    // breaks this test.
    const std::string folder = run.output.substr(from, run.output.find(", player data", from) - from);
    // canonical resolves links, so the linked folder in the build tree and the tree's own compare
    // equal. It throws if either does not exist.
    EXPECT_EQ(std::filesystem::canonical(folder), std::filesystem::canonical(SHARPEYES_CONTENT_DIR)) << folder;
}

TEST(SharpeyesRunTest, BadPayPolicyIsRefused) {
    ProgramRun run = runProgram(SHARPEYES_BINARY, {"--headless", "--pay", "maybe"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("--pay takes approve, decline, never or ask, not \"maybe\""), std::string::npos)
        << run.output;
}

// The board of a round headless, 8 s after launch (the pictures are in), dealt from `seed`.
std::vector<unsigned char> boardPixels(const std::string& seed, const TempDir& data, const std::string& name) {
    // `name` keeps the script, picture and data folder of each run apart, so a later run does not
    // start from an earlier one's player record.
    const std::string script = data.file(name + ".script");
    const std::string shot = data.file(name + ".png");
    std::ofstream(script) << "at 8 shot " << shot << "\nat 8.1 quit\n";
    ProgramRun run = runProgram(SHARPEYES_BINARY, {"--headless", "--level", "102", "--seed", seed, "--content",
                                                   SHARPEYES_CONTENT_DIR, "--data-dir", data.file(name + "-data"),
                                                   "--script", script});
    EXPECT_EQ(run.status, 0) << run.output;
    eng::Image picture;
    // An unreadable picture gives an empty list. Callers must check for that, since two failed
    // runs would otherwise compare as the same board.
    if (!picture.initWithFile(shot)) return {};
    std::vector<unsigned char> pixels;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            eng::Image::Pixel p = picture.pixelAt(x, y);
            // Three bytes per pixel, row by row from y = 0: a picture 2 wide and 1 high gives six
            // bytes.
            pixels.insert(pixels.end(), {p.r, p.g, p.b});
        }
    return pixels;
}

TEST(SharpeyesRunTest, ASeedDealsTheSameBoardAgain) {
    TempDir data;
    std::vector<unsigned char> first = boardPixels("7", data, "first");
    std::vector<unsigned char> again = boardPixels("7", data, "again");
    std::vector<unsigned char> other = boardPixels("8", data, "other");
    // Has to come before the comparisons: if no picture could be read, `first` and `again` would
    // both be empty and equal.
    ASSERT_FALSE(first.empty());
    // Comparing inside EXPECT_TRUE makes a failure print the message instead of the contents of
    // both pixel lists.
    EXPECT_TRUE(first == again) << "seed 7 dealt two different boards";
    EXPECT_FALSE(first == other) << "seeds 7 and 8 dealt the same board";
}

TEST(SharpeyesRunTest, ABadSeedIsRefused) {
    // No digits at all, digits followed by a letter, and a number too large for 64 bits.
    for (const char* bad : {"x", "12a", "99999999999999999999999"}) {
        ProgramRun run = runProgram(SHARPEYES_BINARY, {"--headless", "--level", "102", "--seed", bad});
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_NE(run.output.find("--seed takes a whole number"), std::string::npos) << run.output;
    }
}

// Which language a headless launch chose, from its log ("" when it said none).
std::string launchLanguage(const std::string& locale, std::vector<std::string> extra) {
    TempDir data;
    const std::string script = data.file("quit.script");
    std::ofstream(script) << "at 0.5 quit\n";
    const char* before = std::getenv("LANG");
    // Copied because setenv may invalidate the pointer getenv returned. From here on `before` only
    // tells whether LANG was set at all.
    const std::string kept = before ? before : "";
    // Changes this process's own environment for the program to inherit, so it must be put back
    // before returning or later launches would see it.
    setenv("LANG", locale.c_str(), 1);
    std::vector<std::string> arguments = {"--headless", "--content", SHARPEYES_CONTENT_DIR, "--data-dir", data.path(),
                                          "--script", script};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    ProgramRun run = runProgram(SHARPEYES_BINARY, arguments);
    // A LANG that was unset is removed again rather than left as an empty string.
    if (before) setenv("LANG", kept.c_str(), 1);
    else unsetenv("LANG");
    // EXPECT rather than ASSERT: gtest's ASSERT macros return without a value, which does not
    // compile in a function returning a string.
    EXPECT_EQ(run.status, 0) << run.output;
    for (const std::string& line : run.lines())
        if (line.rfind("texts: ", 0) == 0) return line.substr(7);
    return "";
}

// A Chinese locale gives zh, while en_GB and plain C both give en. The last two rows set --lang
// against the locale, once in each direction, and the option must win.
TEST(SharpeyesRunTest, TheLanguageComesFromTheLocaleUnlessLangSaysOtherwise) {
    EXPECT_EQ(launchLanguage("zh_CN.UTF-8", {}), "zh");
    EXPECT_EQ(launchLanguage("en_GB.UTF-8", {}), "en");
    EXPECT_EQ(launchLanguage("C", {}), "en");
    EXPECT_EQ(launchLanguage("en_GB.UTF-8", {"--lang", "zh"}), "zh");
    EXPECT_EQ(launchLanguage("zh_TW.UTF-8", {"--lang", "en"}), "en");
}

TEST(SharpeyesRunTest, ABadLanguageIsRefused) {
    // An unsupported language, the right one in the wrong case, and a locale name instead of a
    // bare code: the option is matched exactly.
    for (const char* bad : {"fr", "ZH", "en_US"}) {
        ProgramRun run = runProgram(SHARPEYES_BINARY, {"--headless", "--lang", bad});
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_NE(run.output.find("--lang takes zh or en, not \"" + std::string(bad) + "\""), std::string::npos)
            << run.output;
    }
}

// Asking for help ends with status 0, unlike a refused option, which ends with 2.
TEST(SharpeyesRunTest, HelpNamesTheHostOptions) {
    ProgramRun run = runProgram(SHARPEYES_BINARY, {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("--pay"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--lang zh|en"), std::string::npos) << run.output;
}

}  // namespace
