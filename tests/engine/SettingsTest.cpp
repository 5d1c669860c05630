// The settings store keeps the player's record: values must come back byte
// for byte, survive reopening and a hard kill in the middle of writing, and a
// damaged file must be set aside and recovered from the backup.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"

using eng::Settings;
using enginetest::TempDir;

namespace {

std::string scrambled(int i) {
    // Bytes the player record really stores: NULs, high bytes, no text shape.
    std::string v;
    for (int k = 0; k < 40; ++k) v.push_back(static_cast<char>((i * 31 + k * 7) & 0xFF));
    v[3] = '\0';
    v[17] = '\0';
    return v;
}

class SettingsTest : public ::testing::Test {
protected:
    void TearDown() override { Settings::getInstance().close(); }
    TempDir dir;
};

TEST_F(SettingsTest, ValuesAreByteExactAndSurviveReopening) {
    Settings& s = Settings::getInstance();
    std::string path = dir.file("settings.sqlite");
    ASSERT_TRUE(s.open(path));
    const std::vector<std::string> values = {std::string("a\0b", 3), std::string(1, '\0'), "", scrambled(5),
                                             std::string("\xff\xfe\x00\x01", 4), "plain text"};
    for (std::size_t i = 0; i < values.size(); ++i) s.setStringForKey("k" + std::to_string(i), values[i]);
    s.setIntegerForKey("gold", -1234);
    s.setBoolForKey("music", true);
    s.setStringForKey(std::string("key\0with nul", 12), "x");
    s.close();

    ASSERT_TRUE(s.open(path));
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::string got = s.getStringForKey("k" + std::to_string(i), "missing");
        EXPECT_EQ(got.size(), values[i].size()) << "key k" << i;
        EXPECT_EQ(got, values[i]) << "key k" << i;
    }
    EXPECT_EQ(s.getIntegerForKey("gold"), -1234);
    EXPECT_TRUE(s.getBoolForKey("music"));
    EXPECT_EQ(s.getStringForKey(std::string("key\0with nul", 12)), "x");
    EXPECT_FALSE(s.hasKey("key"));  // the NUL is part of the key
    EXPECT_EQ(s.getIntegerForKey("absent", 7), 7);
    EXPECT_EQ(s.getStringForKey("absent"), "");
}

TEST_F(SettingsTest, OverwriteRemoveAndClear) {
    Settings& s = Settings::getInstance();
    ASSERT_TRUE(s.open(dir.file("s.sqlite")));
    s.setStringForKey("a", "1");
    s.setStringForKey("a", "2");
    s.setStringForKey("b", "3");
    EXPECT_EQ(s.getStringForKey("a"), "2");
    s.removeKey("a");
    EXPECT_FALSE(s.hasKey("a"));
    EXPECT_TRUE(s.hasKey("b"));
    s.clear();
    s.flush();
    EXPECT_FALSE(s.hasKey("b"));
    s.close();
    ASSERT_TRUE(s.open(dir.file("s.sqlite")));
    EXPECT_FALSE(s.hasKey("b"));
}

TEST_F(SettingsTest, KillDuringWritesLosesNothingAcknowledged) {
    std::string path = dir.file("killed.sqlite");
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        eng::setLogSink([](const std::string&) {});
        Settings& s = Settings::getInstance();
        if (!s.open(path)) _exit(3);
        for (int i = 0;; ++i) {
            s.setStringForKey("k" + std::to_string(i % 300), scrambled(i));
            // Acknowledge only after the write returned.
            if (write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
        }
    }
    close(pipeFds[1]);
    int last = -1;
    int acked;
    while (last < 400 && read(pipeFds[0], &acked, sizeof acked) == static_cast<ssize_t>(sizeof acked)) last = acked;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Drain what the child acknowledged before it died.
    while (read(pipeFds[0], &acked, sizeof acked) == static_cast<ssize_t>(sizeof acked)) last = acked;
    close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(last, 400);

    std::vector<std::string> lines;
    auto previous = eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
    Settings& s = Settings::getInstance();
    ASSERT_TRUE(s.open(path));
    eng::setLogSink(previous);
    for (const std::string& l : lines) EXPECT_EQ(l.find("integrity"), std::string::npos) << l;
    // Every key holds the last acknowledged value or the one after it (written
    // but not yet acknowledged when the kill came).
    for (int k = 0; k < 300; ++k) {
        int lastForKey = last - ((last - k) % 300 + 300) % 300;
        ASSERT_GE(lastForKey, 0);
        std::string got = s.getStringForKey("k" + std::to_string(k));
        bool acknowledged = got == scrambled(lastForKey);
        bool inFlight = got == scrambled(lastForKey + 300);
        EXPECT_TRUE(acknowledged || inFlight) << "key k" << k << " lost its value";
    }
}

TEST_F(SettingsTest, DamagedFileIsKeptAsideAndBackupRestored) {
    std::string path = dir.file("player.sqlite");
    Settings& s = Settings::getInstance();
    ASSERT_TRUE(s.open(path));  // first run: backup taken of the empty store
    s.setStringForKey("gold", "100");
    s.close();
    ASSERT_TRUE(s.open(path));  // second run: backup now holds gold = 100
    s.setStringForKey("gold", "250");
    s.close();

    // Scribble over the file as a failing disk would.
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(f);
        std::string junk(3000, '\x5a');
        f.seekp(0);
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    std::vector<std::string> lines;
    auto previous = eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_TRUE(s.open(path));
    eng::setLogSink(previous);

    EXPECT_EQ(s.getStringForKey("gold"), "100");  // the last good backup
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
    bool said = false;
    for (const std::string& l : lines) said = said || l.find(".damaged") != std::string::npos;
    EXPECT_TRUE(said) << "the log must say the file was set aside";
    // The store works normally afterwards.
    s.setStringForKey("gold", "300");
    s.close();
    ASSERT_TRUE(s.open(path));
    EXPECT_EQ(s.getStringForKey("gold"), "300");
}

TEST_F(SettingsTest, DamagedFileWithoutBackupStartsEmptyAndSaysSo) {
    std::string path = dir.file("fresh.sqlite");
    {
        std::ofstream f(path, std::ios::binary);
        f << std::string(5000, 'x');
    }
    std::vector<std::string> lines;
    auto previous = eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
    Settings& s = Settings::getInstance();
    EXPECT_TRUE(s.open(path));
    eng::setLogSink(previous);
    EXPECT_FALSE(s.hasKey("gold"));
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
    ASSERT_FALSE(lines.empty());
    s.setStringForKey("gold", "1");
    EXPECT_EQ(s.getStringForKey("gold"), "1");
}

TEST_F(SettingsTest, UnusableFolderKeepsValuesForTheRunAndReportsIt) {
    // A path under a regular file can never be created.
    std::string blocker = dir.file("not-a-dir");
    { std::ofstream f(blocker); }
    auto previous = eng::setLogSink([](const std::string&) {});
    Settings& s = Settings::getInstance();
    EXPECT_FALSE(s.open(blocker + "/settings.sqlite"));
    eng::setLogSink(previous);
    s.setStringForKey("gold", std::string("1\0" "2", 3));
    EXPECT_EQ(s.getStringForKey("gold"), std::string("1\0" "2", 3));
}

}  // namespace
