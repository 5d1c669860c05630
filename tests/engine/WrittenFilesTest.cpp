// The files the game writes: never through a symbolic link planted in their
// place, and one game at a time on a data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/base/DataFolderLock.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/base/WritableFile.h"

using enginetest::TempDir;
namespace fs = std::filesystem;

namespace {

// Works on real files in a temporary folder and then looks at what is left on disk. A refusal is
// checked from two sides: by what the call returns or the object reports, and by the message it
// gives, either in a string or in log lines gathered by a sink. The sink fills a local vector by
// reference, so the previous sink is put back before that vector goes.
std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(WritableFileTest, ALinkInThePlaceOfAFileIsRefusedAndItsTargetLeftAlone) {
    TempDir dir;
    const std::string target = dir.file("passwd");
    std::ofstream(target) << "root:x:0:0\n";
    for (eng::WriteMode mode : {eng::WriteMode::Append, eng::WriteMode::Replace}) {
        // Each mode gets a link name of its own, because the first link must still be there after
        // its round and creating a second one under the same name would throw.
        const std::string link = dir.file(mode == eng::WriteMode::Append ? "analytics.jsonl" : "shot.png");
        fs::create_symlink(target, link);
        std::vector<std::string> lines;
        auto previous = eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
        eng::WritableFile file = eng::openWritableFile(link, mode);
        eng::setLogSink(previous);
        EXPECT_EQ(file, nullptr);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(link + " is a symbolic link"), std::string::npos) << lines[0];
        EXPECT_EQ(contentsOf(target), "root:x:0:0\n");
        EXPECT_TRUE(fs::is_symlink(link));
    }
}

TEST(WritableFileTest, AppendsAndReplacesPlainFiles) {
    TempDir dir;
    const std::string path = dir.file("log.jsonl");
    // The handle goes at the end of each pass, so the text is on disk before the file is opened
    // again and the second open has to find "one" and add after it.
    for (const char* line : {"one\n", "two\n"}) {
        eng::WritableFile file = eng::openWritableFile(path, eng::WriteMode::Append);
        ASSERT_NE(file, nullptr);
        std::fputs(line, file.get());
    }
    EXPECT_EQ(contentsOf(path), "one\ntwo\n");
    {
        eng::WritableFile file = eng::openWritableFile(path, eng::WriteMode::Replace);
        ASSERT_NE(file, nullptr);
        std::fputs("new\n", file.get());
    }
    EXPECT_EQ(contentsOf(path), "new\n");
}

// The record's file a link to another (empty) file: the store does not
// write through it, the run is kept in memory and says so.
TEST(WritableFileTest, TheStoreRefusesALinkInItsPlace) {
    TempDir dir;
    const std::string target = dir.file("elsewhere.sqlite");
    // The braces matter: with round brackets this would declare a variable named target instead of
    // creating the empty file.
    std::ofstream{target};
    fs::create_symlink(target, dir.file("settings.sqlite"));
    eng::Settings& store = eng::Settings::getInstance();
    std::vector<std::string> lines;
    auto previous = eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
    store.open(dir.file("settings.sqlite"));
    store.setStringForKey("gold", "100");
    eng::setLogSink(previous);
    EXPECT_FALSE(store.keepsProgress());
    EXPECT_EQ(store.getStringForKey("gold"), "100");
    // Closed before the size is read, so that anything the store still held back would show in the
    // target by now.
    store.close();
    EXPECT_EQ(fs::file_size(target), 0u) << "written through the link";
    EXPECT_TRUE(fs::is_symlink(dir.file("settings.sqlite")));
    bool said = false;
    for (const std::string& l : lines) said |= l.find("it is a symbolic link") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST(DataFolderLockTest, OneHolderAtATimeAndTheFolderFreeAgainWhenItGoes) {
    TempDir dir;
    const std::string folder = dir.str() + "/";
    std::string why;
    {
        eng::DataFolderLock first;
        ASSERT_TRUE(first.take(folder, why));
        EXPECT_TRUE(first.held());
        eng::DataFolderLock second;
        EXPECT_FALSE(second.take(folder, why));
        // Both locks live in this one process, so the holder named in the message is the test's
        // own process id, and the lock has to hold between two objects as well as between two
        // games.
        EXPECT_NE(why.find("another game (process " + std::to_string(getpid()) + ")"), std::string::npos) << why;
        EXPECT_FALSE(second.held());
    }
    eng::DataFolderLock later;
    EXPECT_TRUE(later.take(folder, why)) << "the lock goes with its holder";
}

}  // namespace
