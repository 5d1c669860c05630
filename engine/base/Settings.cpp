#include "engine/base/Settings.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (db && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }
    void bind(int index, const std::string& bytes) {
        sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

bool exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        log("settings: %s failed: %s", sql, error ? error : "?");
        sqlite3_free(error);
        return false;
    }
    return true;
}

void removeWithCompanions(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    fs::remove(path + "-wal", ec);
    fs::remove(path + "-shm", ec);
}

}  // namespace

Settings& Settings::getInstance() {
    static Settings instance;
    return instance;
}

Settings::~Settings() { close(); }

void Settings::close() {
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

bool Settings::openFile(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        log("settings: cannot open %s: %s", path.c_str(), db_ ? sqlite3_errmsg(db_) : "?");
        lastError_ = db_ ? sqlite3_errcode(db_) : SQLITE_CANTOPEN;
        close();
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    bool ok = exec(db_, "PRAGMA journal_mode=WAL") && exec(db_, "PRAGMA synchronous=FULL") &&
              exec(db_, "CREATE TABLE IF NOT EXISTS settings (key BLOB PRIMARY KEY, value BLOB NOT NULL)");
    lastError_ = ok ? SQLITE_OK : sqlite3_errcode(db_);
    if (!ok) close();
    return ok;
}

bool Settings::passesIntegrityCheck() {
    Statement check(db_, "PRAGMA integrity_check");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return false;
    const unsigned char* answer = sqlite3_column_text(check.get(), 0);
    return answer && std::string(reinterpret_cast<const char*>(answer)) == "ok";
}

void Settings::makeBackup() {
    // One backup per run, taken from a store that just passed its check.
    if (backupMade_ || !db_) return;
    std::string backupPath = path_ + ".bak";
    std::string tempPath = backupPath + ".tmp";
    removeWithCompanions(tempPath);
    sqlite3* dest = nullptr;
    if (sqlite3_open(tempPath.c_str(), &dest) == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(dest, "main", db_, "main");
        if (backup) {
            sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
        }
        bool ok = sqlite3_errcode(dest) == SQLITE_OK;
        sqlite3_close(dest);
        std::error_code ec;
        if (ok) fs::rename(tempPath, backupPath, ec);
        backupMade_ = ok && !ec;
    } else {
        sqlite3_close(dest);
    }
}

bool Settings::open(const std::string& path) {
    close();
    path_ = path;
    backupMade_ = false;
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    if (openFile(path) && passesIntegrityCheck()) {
        makeBackup();
        return true;
    }
    if (!db_ && lastError_ != SQLITE_CORRUPT && lastError_ != SQLITE_NOTADB) {
        // Not damage (locked, no permission, full disk): leave the file alone.
        log("settings: cannot use %s (error %d); this run's settings will not be kept", path.c_str(), lastError_);
        openFile(":memory:");
        return false;
    }
    // Damaged: keep it aside for inspection and start from the last backup.
    close();
    std::string damaged = path + ".damaged";
    removeWithCompanions(damaged);
    fs::rename(path, damaged, ec);
    fs::remove(path + "-wal", ec);
    fs::remove(path + "-shm", ec);
    std::string backupPath = path + ".bak";
    if (fs::exists(backupPath)) {
        fs::copy_file(backupPath, path, fs::copy_options::overwrite_existing, ec);
        log("settings: %s failed its integrity check; kept it as %s and restored the last backup", path.c_str(),
            damaged.c_str());
    } else {
        log("settings: %s failed its integrity check; kept it as %s and started empty", path.c_str(),
            damaged.c_str());
    }
    if (openFile(path) && passesIntegrityCheck()) return true;
    close();
    removeWithCompanions(path);
    log("settings: the backup of %s was damaged too; starting empty", path.c_str());
    if (openFile(path)) return true;
    // Not even an empty file can be made here: keep this run's values in
    // memory so the game still works, and say so.
    log("settings: cannot create %s; this run's settings will not be kept", path.c_str());
    openFile(":memory:");
    return false;
}

void Settings::ensureOpen() const {
    if (db_) return;
    auto* self = const_cast<Settings*>(this);
    if (!path_.empty()) {
        self->open(path_);
    } else {
        self->open(FileUtils::getInstance().getWritablePath() + "settings.sqlite");
    }
}

bool Settings::hasKey(const std::string& key) const {
    ensureOpen();
    Statement query(db_, "SELECT 1 FROM settings WHERE key = ?");
    if (!query) return false;
    query.bind(1, key);
    return sqlite3_step(query.get()) == SQLITE_ROW;
}

std::string Settings::getStringForKey(const std::string& key, const std::string& fallback) const {
    ensureOpen();
    Statement query(db_, "SELECT value FROM settings WHERE key = ?");
    if (!query) return fallback;
    query.bind(1, key);
    if (sqlite3_step(query.get()) != SQLITE_ROW) return fallback;
    const void* bytes = sqlite3_column_blob(query.get(), 0);
    int size = sqlite3_column_bytes(query.get(), 0);
    return bytes ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size)) : std::string();
}

void Settings::setStringForKey(const std::string& key, const std::string& value) {
    ensureOpen();
    Statement write(db_, "INSERT INTO settings (key, value) VALUES (?, ?) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    if (!write) {
        log("settings: cannot write %s", key.c_str());
        return;
    }
    write.bind(1, key);
    write.bind(2, value);
    if (sqlite3_step(write.get()) != SQLITE_DONE) log("settings: write of %s failed: %s", key.c_str(), sqlite3_errmsg(db_));
}

int Settings::getIntegerForKey(const std::string& key, int fallback) const {
    if (!hasKey(key)) return fallback;
    return std::atoi(getStringForKey(key).c_str());
}

void Settings::setIntegerForKey(const std::string& key, int value) { setStringForKey(key, std::to_string(value)); }

bool Settings::getBoolForKey(const std::string& key, bool fallback) const {
    if (!hasKey(key)) return fallback;
    return getStringForKey(key) == "true";
}

void Settings::setBoolForKey(const std::string& key, bool value) { setStringForKey(key, value ? "true" : "false"); }

void Settings::removeKey(const std::string& key) {
    ensureOpen();
    Statement erase(db_, "DELETE FROM settings WHERE key = ?");
    if (!erase) return;
    erase.bind(1, key);
    sqlite3_step(erase.get());
}

void Settings::flush() {
    ensureOpen();
    if (db_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void Settings::clear() {
    ensureOpen();
    if (db_) exec(db_, "DELETE FROM settings");
}

}  // namespace eng
