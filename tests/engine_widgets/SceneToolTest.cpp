// The scenefile tool run as a user runs it: on a small content folder made
// for each test, reading its messages and exit status.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace fs = std::filesystem;

namespace {

using ToolRun = testsupport::ProgramRun;

// Every test gets its own folder, and the tool runs as a separate program that knows the folder
// only through its --content option.
class SceneTool : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/scenefile-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        write("pics/star.png", "not decoded by the checker");
        write("fx/sheet.png", "atlas");
        // The sheet offers just spark_1.png and spark_2.png; any other frame name counts as
        // missing.
        write("fx/sheet.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>spark_1.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>
    <key>spark_2.png</key><dict><key>frame</key><string>{{8,0},{8,8}}</string></dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)");
        // The page picture time_0.png is never written, so a scene that uses this font has
        // something to report.
        write("fonts/time.fnt", "common lineHeight=10 base=8\npage id=0 file=\"time_0.png\"\n");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Folders are made first because a file stream does not create them. The stream is a temporary
    // that closes at the end of its statement, so the text is on disk before the tool starts.
    // Binary mode keeps the line breaks as given.
    void write(const std::string& rel, const std::string& text) {
        fs::path p = root_ / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

    // The arguments are taken by value so that the content option can be put in front of them
    // without touching the caller's list.
    ToolRun run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--content", root_.string()});
        return testsupport::runProgram(SCENEFILE_TOOL, args);
    }

    fs::path root_;
};

// Shared by several tests as the file with nothing to report. Its length of 1.5 s at 30 frames per
// second gives the 45 frames in the expected line.
const char* kGood = R"({"version": 1, "sheets": ["fx/sheet.plist"],
  "root": {"type": "layer", "children": [
    {"type": "sprite", "name": "spark", "frame": "spark_1.png"},
    {"type": "sprite", "name": "star", "file": "pics/star.png"}]},
  "timeline": {"length": 1.5, "tracks": [
    {"node": "spark", "property": "frame", "keys": [{"time": 0.5, "value": {"frame": "spark_2.png"}}]}]}})";

TEST_F(SceneTool, PrintsTheTimelineLengthOfAGoodFile) {
    write("Scenebook/good.sbi", kGood);
    ToolRun r = run({"Scenebook/good.sbi"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "Scenebook/good.sbi: timeline 1.5 s (45 frames at 30 fps)\n");
}

// One run lists all the faults, sheets first and then the nodes in file order, instead of stopping
// at the first. The font page is looked for beside its .fnt file, hence fonts/time_0.png. Label e
// names a font without a path or suffix, and no line is expected for it.
TEST_F(SceneTool, NamesEveryMissingPictureFrameSheetAndFontPage) {
    write("Scenebook/missing.sbi", R"({"version": 1, "sheets": ["fx/sheet.plist", "fx/gone.plist"],
      "root": {"type": "layer", "children": [
        {"type": "sprite", "name": "a", "frame": "spark_9.png"},
        {"type": "sprite", "name": "b", "file": "pics/moon.png"},
        {"type": "bitmapLabel", "name": "c", "fnt": "fonts/time.fnt", "text": "1"},
        {"type": "label", "name": "d", "font": "fonts/none.ttf", "fontSize": 12},
        {"type": "label", "name": "e", "font": "Marker Felt", "fontSize": 12}]}})");
    ToolRun r = run({"Scenebook/missing.sbi"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output,
              "Scenebook/missing.sbi: sheets[1]: sprite sheet \"fx/gone.plist\" not found\n"
              "Scenebook/missing.sbi: root.children[0] (a): frame \"spark_9.png\" (frame) is in none of the file's sheets\n"
              "Scenebook/missing.sbi: root.children[1] (b): picture \"pics/moon.png\" (file) not found\n"
              "Scenebook/missing.sbi: root.children[2] (c): page picture \"fonts/time_0.png\" of bitmap font \"fonts/time.fnt\" not found\n"
              "Scenebook/missing.sbi: root.children[3] (d): font \"fonts/none.ttf\" (font) not found\n");
}

TEST_F(SceneTool, BrokenFilesFailWithFilePlaceAndReason) {
    write("Scenebook/syntax.sbi", "{\"version\": 1,\n\"root\": {\"type\": \"layer\"\n");
    // Key times must rise within a track. The second key, at 0.2 after 0.6, is the one named, as
    // keys[1].
    write("Scenebook/keys.sbi", R"({"version": 1, "root": {"type": "sprite", "name": "s", "file": "pics/star.png"},
      "timeline": {"length": 1, "tracks": [{"node": "s", "property": "opacity",
        "keys": [{"time": 0.6, "value": 0}, {"time": 0.2, "value": 255}]}]}})");
    write("Scenebook/good.sbi", kGood);
    // 1e400 is beyond the range of a double. The number starts at column 13 and its last digit is
    // column 17, the place reported.
    write("Scenebook/huge.sbi", R"({"version": 1e400, "root": {"type": "layer"}})");

    ToolRun r = run({"Scenebook/syntax.sbi", "Scenebook/keys.sbi", "Scenebook/good.sbi", "Scenebook/nothere.sbi",
                     "Scenebook/huge.sbi"});
    // One bad file is enough for status 1, even with a good one in the same run.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("Scenebook/huge.sbi: line 1, column 17: number out of range"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("Scenebook/syntax.sbi: line 3, column 1: syntax error"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Scenebook/keys.sbi: timeline.tracks[0].keys[1]: time 0.2 is not after the "
                            "previous key's time 0.6\n"),
              std::string::npos)
        << r.output;
    // The good file among broken ones is still checked and reported.
    EXPECT_NE(r.output.find("Scenebook/good.sbi: timeline 1.5 s (45 frames at 30 fps)\n"), std::string::npos);
    EXPECT_NE(r.output.find("Scenebook/nothere.sbi: cannot be read (no such file)\n"), std::string::npos);
}

// Subfolders are searched too, and the order is that of the whole path: b.sbi comes before
// sub/a.sbi although a precedes b. The text file is passed over without a message.
TEST_F(SceneTool, AFolderStandsForItsSceneFilesInNameOrder) {
    write("Scenebook/b.sbi", kGood);
    write("Scenebook/sub/a.sbi", kGood);
    write("Scenebook/notes.txt", "not a scene file");
    ToolRun r = run({"Scenebook"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "Scenebook/b.sbi: timeline 1.5 s (45 frames at 30 fps)\n"
                        "Scenebook/sub/a.sbi: timeline 1.5 s (45 frames at 30 fps)\n");
    // A folder without scene files checks nothing, which is no pass.
    fs::create_directories(root_ / "Empty");
    r = run({"Empty"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "Empty: no .sbi files in this folder\n");
}

// Status 2 is kept apart from status 1, which means that files were looked for or checked and
// found wanting.
TEST_F(SceneTool, WrongCommandLineIsStatusTwo) {
    // The helper still passes --content here, so what is lacking is a file or folder to check.
    EXPECT_EQ(run({}).status, 2);
    EXPECT_EQ(run({"--frobnicate", "x.sbi"}).status, 2);
}

}  // namespace
