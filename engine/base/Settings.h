#pragma once
// Persistent key-value settings on SQLite: the one place the player's record
// lives. Every write is its own transaction (WAL journal), so a crash or a
// power cut leaves each key with either its old or its new value; a
// Transaction groups the writes of one step into one commit. A commit does
// not wait for the disk: the journal is synced right after it off the main
// thread (JournalSync), so a power cut loses at most the write in flight and
// a kill loses nothing that was committed. SQLite moves the journal into the
// file on its own schedule.
// Values are byte strings: embedded NUL bytes survive.

#include <memory>
#include <string>

struct sqlite3;

namespace eng {
class JournalSync;
}

namespace eng {

class Settings {
public:
    // The process-wide store, opened on first use at
    // FileUtils::getWritablePath() + "settings.sqlite" unless open() was
    // called before.
    static Settings& getInstance();

    // Opens (or reopens) the store at path. Returns false when even an empty
    // store could not be made (the store then keeps values in memory only).
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

    bool hasKey(const std::string& key) const;
    std::string getStringForKey(const std::string& key, const std::string& fallback = "") const;
    void setStringForKey(const std::string& key, const std::string& value);
    int getIntegerForKey(const std::string& key, int fallback = 0) const;
    void setIntegerForKey(const std::string& key, int value);
    bool getBoolForKey(const std::string& key, bool fallback = false) const;
    void setBoolForKey(const std::string& key, bool value);
    void removeKey(const std::string& key);

    // Says where a step ends; every commit is already on its way to the disk
    // (close() waits until it is there).
    void flush();
    // Removes every key (and the backup, which holds the same record).
    void clear();

    // Copies the store to its backup now, if it passes its integrity check.
    // Taken at every open and at the game's safe points (a level passed, a
    // purchase granted), so a damaged store loses at most the current step.
    bool backUpNow();

    // False when this run's writes cannot reach the disk (a read-only or full
    // data folder): they are kept in memory and lost at exit. notKeptReason()
    // says why, for the one message at start-up.
    bool keepsProgress() const { return keepsProgress_; }
    const std::string& notKeptReason() const { return notKeptReason_; }

    // Groups writes into one commit: they reach the disk together, with one
    // sync, or not at all. Nests; only the outermost one commits.
    class Transaction {
    public:
        explicit Transaction(Settings& settings = Settings::getInstance());
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        Settings& settings_;
    };

    ~Settings();

private:
    enum class Check { Good, Damaged, Unknown };

    Settings() = default;
    void ensureOpen() const;
    bool openFile(const std::string& path);
    Check checkOpenStore();
    bool holdsNoRecord();
    bool makeBackup();
    bool restoreFromBackup();
    void useMemoryOnly(const std::string& reason);
    void probeWrites();
    void writeFailed(const char* what, const std::string& key);
    void begin();
    void commit();
    void committed();
    bool fileStillThere();

    mutable sqlite3* db_ = nullptr;
    std::string path_;
    int lastError_ = 0;
    int transactionDepth_ = 0;
    bool backupPending_ = false;
    std::unique_ptr<JournalSync> journalSync_;
    bool keepsProgress_ = true;
    std::string notKeptReason_;
    // The file the store opened (device and inode), to notice it removed or
    // replaced while the game runs.
    unsigned long long fileDevice_ = 0, fileInode_ = 0;
};

}  // namespace eng
