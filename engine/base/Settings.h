#pragma once
// Persistent key-value settings on SQLite: the one place the player's record
// lives. Every write is its own transaction (WAL journal, synchronous FULL),
// so a crash leaves each key with either its old or its new value.
// Values are byte strings: embedded NUL bytes survive.

#include <memory>
#include <string>

struct sqlite3;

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

    // Makes sure everything written so far is on disk.
    void flush();
    // Removes every key.
    void clear();

    ~Settings();

private:
    Settings() = default;
    void ensureOpen() const;
    bool openFile(const std::string& path);
    bool passesIntegrityCheck();
    void makeBackup();

    mutable sqlite3* db_ = nullptr;
    std::string path_;
    bool backupMade_ = false;
    int lastError_ = 0;
};

}  // namespace eng
