// What the settings store does with a damaged, emptied, busy or unwritable
// file, and that the writes of one step land together.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"

using eng::Settings;
using enginetest::TempDir;
namespace fs = std::filesystem;

namespace {

// The log lines of one call.
std::vector<std::string> logOf(const std::function<void()>& run) {
    std::vector<std::string> lines;
    // The sink writes into the local list by reference, so the earlier sink is put back before the
    // list is handed to the caller. Tests also use this just to keep expected messages out of the
    // output.
    auto previous = eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
    run();
    eng::setLogSink(previous);
    return lines;
}

bool anyHas(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// A value read straight from a store file, bypassing the store's own repairs.
std::string valueInFile(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    // The value doubles as a report. It stays "(unreadable)" if the file cannot be opened or has
    // no such table, and becomes "(missing)" if the query ran but found no row, so a failed
    // comparison tells which it was.
    std::string value = "(unreadable)";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?", -1, &q, nullptr) == SQLITE_OK) {
            // The key is bound as a blob because SQLite does not treat a text and a blob with the
            // same bytes as equal, and a text key would find nothing in a blob column.
            sqlite3_bind_blob(q, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            value = sqlite3_step(q) == SQLITE_ROW
                        ? std::string(static_cast<const char*>(sqlite3_column_blob(q, 0)),
                                      static_cast<std::size_t>(sqlite3_column_bytes(q, 0)))
                        : "(missing)";
        }
        // The statement goes before the connection, since SQLite will not close a connection that
        // still has one open. Both calls accept null, so the failed paths can come through here
        // too.
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return value;
}

// Damages a closed store. The journal files go first, as they could still hold good pages. Opening
// for both reading and writing keeps the rest of the file, so only its first 3000 bytes, which
// include SQLite's header, are overwritten.
void scribble(const std::string& path) {
    fs::remove(path + "-wal");
    fs::remove(path + "-shm");
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    std::string junk(3000, '\x5a');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

class SettingsRecovery : public ::testing::Test {
protected:
    void TearDown() override { Settings::getInstance().close(); }

    // Two runs: the backup now holds gold = 100, the store gold = 250.
    std::string storeWithBackup() {
        std::string path = dir.file("player.sqlite");
        Settings& s = Settings::getInstance();
        // The backup is in place before the second session writes 250, so the two files differ,
        // and a test can tell from the value alone which one it was given. The log lines are
        // dropped.
        logOf([&] {
            s.open(path);
            s.setStringForKey("gold", "100");
            s.close();
            s.open(path);
            s.setStringForKey("gold", "250");
            s.close();
        });
        return path;
    }
    TempDir dir;
};

TEST_F(SettingsRecovery, AnEmptyStoreBesideABackupIsDamagedAndTheBackupIsKept) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> empty;
    } cases[] = {
        {"a 0-byte file", [](const std::string& path) {
             // Left beside the emptied file, the journal could bring its old contents back.
             fs::remove(path + "-wal");
             fs::remove(path + "-shm");
             std::ofstream(path, std::ios::trunc | std::ios::binary);
         }},
        {"a store without a single value", [](const std::string& path) {
             fs::remove(path + "-wal");
             fs::remove(path + "-shm");
             fs::remove(path);
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             // This is a sound database with the right table and no rows. SQLite finds nothing
             // wrong with it, so only the backup beside it shows that something was lost.
             sqlite3_exec(db, "CREATE TABLE settings (key BLOB PRIMARY KEY, value BLOB NOT NULL)", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = storeWithBackup();
        c.empty(path);
        Settings& s = Settings::getInstance();
        // Opening succeeds because the backup is put in the store's place. The 100 read next is
        // the backup's value; the lost store had 250.
        auto lines = logOf([&] { EXPECT_TRUE(s.open(path)); });
        EXPECT_EQ(s.getStringForKey("gold"), "100");
        EXPECT_TRUE(fs::exists(path + ".damaged"));
        EXPECT_TRUE(anyHas(lines, "restored the last backup"));
        s.close();
        // The backup was not overwritten by the empty store.
        EXPECT_EQ(valueInFile(path + ".bak", "gold"), "100");
        // Clears the damaged copy and the backup as well. Otherwise the second case could pass on
        // files left by the first.
        fs::remove_all(dir.str());
        fs::create_directories(dir.str());
    }
}

TEST_F(SettingsRecovery, WhenStoreAndBackupAreBothDamagedBothAreKeptAside) {
    const std::string path = storeWithBackup();
    scribble(path);
    // With the backup ruined too there is nothing to restore, and the store has to start empty.
    scribble(path + ".bak");
    Settings& s = Settings::getInstance();
    auto lines = logOf([&] { EXPECT_TRUE(s.open(path)); });
    EXPECT_FALSE(s.hasKey("gold"));
    EXPECT_TRUE(fs::exists(path + ".damaged"));
    EXPECT_TRUE(fs::exists(path + ".bak.damaged"));
    EXPECT_FALSE(anyHas(lines, "restored")) << "the log must not claim a restore that did not happen";
    EXPECT_TRUE(anyHas(lines, "started empty"));
    // The new store must be usable at once, not merely open.
    s.setStringForKey("gold", "7");
    EXPECT_EQ(s.getStringForKey("gold"), "7");
}

TEST_F(SettingsRecovery, ABusyStoreIsLeftAloneNotCalledDamaged) {
    const std::string path = storeWithBackup();
    // Another program holds the store locked for the whole open.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // The exclusive locking mode keeps readers out too, which a write transaction alone would not
    // do with a write-ahead log. Setting each value to itself is a real write that changes
    // nothing.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE settings SET value = value",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Settings& s = Settings::getInstance();
    // A locked file may be perfectly good, so opening fails without moving it aside or restoring
    // the backup over it.
    auto lines = logOf([&] { EXPECT_FALSE(s.open(path)); });
    EXPECT_FALSE(fs::exists(path + ".damaged"));
    EXPECT_TRUE(anyHas(lines, "will not be kept"));
    s.setStringForKey("gold", "1");  // the run goes on in memory
    EXPECT_EQ(s.getStringForKey("gold"), "1");
    s.close();
    // Undoes the other program's transaction and lets go of the lock, so the same path can be
    // opened again.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    logOf([&] { ASSERT_TRUE(s.open(path)); });
    // The store still has its own 250: neither the backup's 100 nor the 1 set while it was locked
    // has reached it.
    EXPECT_EQ(s.getStringForKey("gold"), "250");
}

// A full disk, as a file-size limit makes it for this process alone.
TEST_F(SettingsRecovery, AStoreThatCannotBeWrittenSaysSoOnceAndKeepsTheRunInMemory) {
    const std::string path = storeWithBackup();
    // The child works under the size limit and sends its findings back through this pipe, because
    // checks that failed in the child would not be counted in the parent. The store is closed at
    // this point, so no open database is carried across the fork.
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        // Going over the size limit normally kills the process with this signal. Ignored, it
        // leaves the write to fail with an error, as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        fs::remove(path + "-wal");
        rlimit limit{0, 0};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered. It applies to files and not to pipes, so the answer can
        // still be sent.
        limit.rlim_cur = 0;  // no file may grow
        setrlimit(RLIMIT_FSIZE, &limit);
        int lines = 0, notKept = 0;
        auto previous = eng::setLogSink([&](const std::string& l) {
            ++lines;
            if (l.find("will not be kept") != std::string::npos) ++notKept;
        });
        Settings& s = Settings::getInstance();
        s.open(path);
        // Twenty writes give the store twenty chances to complain, yet one message is wanted. The
        // last value set is 19, which the answer below checks.
        for (int i = 0; i < 20; ++i) s.setStringForKey("gold", std::to_string(i));
        eng::setLogSink(previous);
        int answer[4] = {notKept, lines, s.keepsProgress() ? 1 : 0, s.getStringForKey("gold") == "19" ? 1 : 0};
        if (write(report[1], answer, sizeof answer) != static_cast<ssize_t>(sizeof answer)) _exit(3);
        // Leaves at once, without running the fixture's teardown or the test program's exit
        // handlers a second time in the child.
        _exit(0);
    }
    // With the parent's copy of the writing end closed, the read below returns if the child dies
    // without answering, instead of waiting for ever.
    close(report[1]);
    int answer[4] = {-1, -1, -1, -1};
    ASSERT_EQ(read(report[0], answer, sizeof answer), static_cast<ssize_t>(sizeof answer));
    close(report[0]);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(answer[0], 1) << "one message that progress is not kept";
    EXPECT_LE(answer[1], 3) << "not a message per write";
    EXPECT_EQ(answer[2], 0);
    EXPECT_EQ(answer[3], 1) << "the run still sees its own writes";
    // Read from the file itself: the earlier value is intact, and none of the twenty writes
    // reached it.
    EXPECT_EQ(valueInFile(path, "gold"), "250");
}

// The store's file (or its whole folder) deleted, or another file put in its
// place, while the game runs: the next write says progress is not kept, as
// for a read-only folder, instead of writing on into a file nobody reads.
TEST_F(SettingsRecovery, AStoreRemovedOrReplacedWhileRunningIsNoticedAtTheNextWrite) {
    struct Case {
        const char* what;
        std::function<void(const std::string& folder, const std::string& path)> damage;
        const char* reason;
    };
    // On a POSIX system an open file goes on taking writes after its name is removed or given to
    // another file, so the writes themselves need not fail. The store has to notice that its path
    // no longer leads to the file it opened.
    const std::vector<Case> cases = {
        {"the store removed", [](const std::string&, const std::string& path) { fs::remove(path); }, "was removed"},
        {"the folder removed", [](const std::string& folder, const std::string&) { fs::remove_all(folder); },
         "was removed"},
        {"another file in its place",
         [](const std::string& folder, const std::string& path) {
             std::ofstream(folder + "/other") << "x";
             fs::rename(folder + "/other", path);
         },
         "was replaced"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case, since one of the cases deletes the folder itself.
        TempDir folder;
        const std::string path = folder.file("player.sqlite");
        Settings& s = Settings::getInstance();
        logOf([&] { ASSERT_TRUE(s.open(path)); });
        s.setStringForKey("gold", "100");
        // Progress must be kept up to here, or the loss checked below could have come from the
        // opening.
        ASSERT_TRUE(s.keepsProgress());
        c.damage(folder.str(), path);
        const std::vector<std::string> lines = logOf([&] {
            // The first write meets the damage. The second shows that later ones are still taken
            // and seen by the run.
            s.setStringForKey("gold", "110");
            s.setStringForKey("gold", "120");
        });
        EXPECT_FALSE(s.keepsProgress());
        EXPECT_NE(s.notKeptReason().find(c.reason), std::string::npos) << s.notKeptReason();
        EXPECT_TRUE(anyHas(lines, "progress will not be kept this run"));
        EXPECT_EQ(s.getStringForKey("gold"), "120") << "the run goes on with its own writes";
        s.close();
    }
}

// The backup is only read (or copied back whole); opening it read-only, as
// the store does to check it, leaves nothing beside it.
TEST_F(SettingsRecovery, ReadingTheBackupLeavesNoJournalFilesBesideIt) {
    const std::string path = storeWithBackup();
    const std::string backup = path + ".bak";
    ASSERT_TRUE(fs::exists(backup));
    // Reads the backup through a read-only connection; the two checks that follow look for what
    // that may have left behind.
    EXPECT_EQ(valueInFile(backup, "gold"), "100");
    EXPECT_FALSE(fs::exists(backup + "-wal"));
    EXPECT_FALSE(fs::exists(backup + "-shm"));
}

TEST_F(SettingsRecovery, ABackupAtASafePointIsWhatADamagedStoreFallsBackTo) {
    const std::string path = storeWithBackup();
    Settings& s = Settings::getInstance();
    logOf([&] { s.open(path); });
    s.setStringForKey("gold", "400");
    // Replaces the backup made earlier with one that holds 400.
    EXPECT_TRUE(s.backUpNow());
    s.setStringForKey("gold", "410");  // after the safe point: may be lost
    // The store is closed before it is damaged, so no open connection can write good pages back
    // over the junk.
    s.close();
    scribble(path);
    // The value must be 400: 410 would mean that the damage went unnoticed, and 250 or 100 that an
    // older backup was used.
    logOf([&] { EXPECT_TRUE(s.open(path)); });
    EXPECT_EQ(s.getStringForKey("gold"), "400");
}

TEST_F(SettingsRecovery, WritesOfOneStepSurviveAKillRightAfterItAndNeverLandInPart) {
    const std::string path = dir.file("steps.sqlite");
    // All rounds use the same file, so each child carries on from where the last one was killed.
    // Even rounds are killed while the child rests after its first step, odd ones while it is
    // writing.
    for (int round = 0; round < 6; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            eng::setLogSink([](const std::string&) {});
            Settings& s = Settings::getInstance();
            if (!s.open(path)) _exit(3);
            // Continues the stored count, so the numbers rise from round to round and a lost step
            // shows as a smaller one.
            int step = s.getIntegerForKey("step");
            // One step said done, then steps as fast as they go until killed.
            for (int i = 0;; ++i) {
                ++step;
                {
                    // The three values belong to one step and are committed when this scope ends.
                    // At step 7 they are 7, 70 and 21; finding 7 beside 60 would mean that a step
                    // landed in part.
                    Settings::Transaction t(s);
                    s.setIntegerForKey("step", step);
                    s.setIntegerForKey("gold", step * 10);
                    s.setIntegerForKey("stars", step * 3);
                }
                // Sent after the transaction's scope has closed, so the parent hears only of a
                // step that should already be on disk. Only the first step of a round is reported.
                if (i == 0 && write(ready[1], &step, sizeof step) != static_cast<ssize_t>(sizeof step)) _exit(4);
                if (round % 2 == 0 && i == 0) pause();  // killed right after the step
            }
        }
        close(ready[1]);
        int acknowledged = 0;
        // Waits until the child has finished one step, so the kill cannot come before there is
        // something to lose.
        ASSERT_EQ(read(ready[0], &acknowledged, sizeof acknowledged), static_cast<ssize_t>(sizeof acknowledged));
        // Odd rounds let the child write on for 20, 60 and 100 milliseconds, so the kill falls at
        // different points in its work.
        if (round % 2 == 1) usleep(20000 * static_cast<useconds_t>(round));
        kill(child, SIGKILL);
        // Waits until the child is really gone, and its file locks with it, before the store is
        // opened here.
        waitpid(child, nullptr, 0);
        close(ready[0]);

        Settings& s = Settings::getInstance();
        auto lines = logOf([&] { ASSERT_TRUE(s.open(path)); });
        EXPECT_FALSE(anyHas(lines, "integrity")) << "round " << round;
        const int step = s.getIntegerForKey("step");
        // More steps may have landed after the one reported, so the stored number can be higher
        // but not lower.
        EXPECT_GE(step, acknowledged) << "round " << round << ": an acknowledged step was lost";
        EXPECT_EQ(s.getIntegerForKey("gold"), step * 10) << "round " << round << ": a step landed in part";
        EXPECT_EQ(s.getIntegerForKey("stars"), step * 3) << "round " << round;
        // Closed before the next round forks, because an SQLite connection must not be carried
        // into a child process.
        s.close();
    }
}

}  // namespace
