#include "engine/base/Settings.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/FileUtils.h"
#include "engine/base/JournalSync.h"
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

// Only a store that opened and reported corruption, or that is not a
// database at all, is damaged; busy, locked or failing disks are not.
bool isDamage(int code) {
    code &= 0xFF;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// Whether the file at path is a sound store holding at least one value,
// looked at without changing it.
bool holdsARecord(const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return false;
    sqlite3* db = nullptr;
    bool holds = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        Statement any(db, "SELECT 1 FROM settings LIMIT 1");
        holds = any && sqlite3_step(any.get()) == SQLITE_ROW;
    }
    sqlite3_close(db);
    return holds;
}

bool passesCheck(sqlite3* db) {
    Statement check(db, "PRAGMA integrity_check");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return false;
    const unsigned char* answer = sqlite3_column_text(check.get(), 0);
    return answer && std::string(reinterpret_cast<const char*>(answer)) == "ok";
}

// Sets a file aside under a new name with its journal, replacing an older one.
void keepAside(const std::string& path, const std::string& aside) {
    std::error_code ec;
    removeWithCompanions(aside);
    fs::rename(path, aside, ec);
    if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", aside + "-wal", ec);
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
        if (transactionDepth_ > 0) exec(db_, "COMMIT");
        sqlite3_close(db_);
        db_ = nullptr;
    }
    journalSync_.reset();  // waits for the sync in flight
    transactionDepth_ = 0;
}

bool Settings::openFile(const std::string& path) {
    // A symbolic link in the store's place is refused, never written through.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
        const bool link = db_ && sqlite3_extended_errcode(db_) == SQLITE_CANTOPEN_SYMLINK;
        log("settings: cannot open %s: %s", path.c_str(),
            link ? "it is a symbolic link; the game does not write through links" : db_ ? sqlite3_errmsg(db_) : "?");
        lastError_ = db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN;
        close();
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    fileDevice_ = fileInode_ = 0;
    struct stat info {};
    if (path != ":memory:" && ::stat(path.c_str(), &info) == 0) {
        fileDevice_ = info.st_dev;
        fileInode_ = info.st_ino;
    }
    // NORMAL: a commit does not wait for the disk; the journal is synced
    // right after each commit off the main thread (committed()), and SQLite
    // syncs before and after each checkpoint of its own.
    bool ok = exec(db_, "PRAGMA journal_mode=WAL") && exec(db_, "PRAGMA synchronous=NORMAL") &&
              exec(db_, "CREATE TABLE IF NOT EXISTS settings (key BLOB PRIMARY KEY, value BLOB NOT NULL)");
    lastError_ = ok ? SQLITE_OK : sqlite3_extended_errcode(db_);
    if (!ok) close();
    return ok;
}

Settings::Check Settings::checkOpenStore() {
    Statement check(db_, "PRAGMA integrity_check");
    int step = check ? sqlite3_step(check.get()) : SQLITE_ERROR;
    if (step != SQLITE_ROW) {
        lastError_ = sqlite3_extended_errcode(db_);
        return isDamage(lastError_) ? Check::Damaged : Check::Unknown;
    }
    const unsigned char* answer = sqlite3_column_text(check.get(), 0);
    return answer && std::string(reinterpret_cast<const char*>(answer)) == "ok" ? Check::Good : Check::Damaged;
}

bool Settings::holdsNoRecord() {
    Statement any(db_, "SELECT 1 FROM settings LIMIT 1");
    return any && sqlite3_step(any.get()) != SQLITE_ROW;
}

bool Settings::makeBackup() {
    if (!db_ || path_.empty() || path_ == ":memory:" || !keepsProgress_) return false;
    std::string backupPath = path_ + ".bak";
    std::string tempPath = backupPath + ".tmp";
    removeWithCompanions(tempPath);
    sqlite3* dest = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(tempPath.c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                        nullptr) == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(dest, "main", db_, "main");
        if (backup) {
            ok = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
            ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
        }
        ok = ok && passesCheck(dest);
        // A backup is only ever read (or copied back whole): out of WAL mode,
        // opening it read-only leaves no -wal and -shm files beside it.
        ok = ok && exec(dest, "PRAGMA journal_mode=DELETE");
    }
    sqlite3_close(dest);
    std::error_code ec;
    // The old backup is replaced only by a whole, checked copy.
    if (ok) fs::rename(tempPath, backupPath, ec);
    if (!ok || ec) {
        removeWithCompanions(tempPath);
        log("settings: the backup of %s could not be written", path_.c_str());
        return false;
    }
    return true;
}

bool Settings::backUpNow() {
    // A store nobody opened this run has nothing new to keep.
    if (!db_ || !keepsProgress_) return false;
    if (transactionDepth_ > 0) {
        // A copy taken mid-step would miss the step; take it when it commits.
        backupPending_ = true;
        return true;
    }
    if (checkOpenStore() != Check::Good) {
        log("settings: %s failed its integrity check; the backup is left as it was", path_.c_str());
        return false;
    }
    return makeBackup();
}

void Settings::useMemoryOnly(const std::string& reason) {
    // Whatever the file holds is carried into memory so this run still
    // plays with the player's progress.
    sqlite3* file = db_;
    db_ = nullptr;
    openFile(":memory:");
    if (file && db_) {
        if (sqlite3_backup* copy = sqlite3_backup_init(db_, "main", file, "main")) {
            sqlite3_backup_step(copy, -1);
            sqlite3_backup_finish(copy);
        }
    }
    sqlite3_close(file);
    keepsProgress_ = false;
    notKeptReason_ = reason;
    log("settings: progress will not be kept this run: %s", reason.c_str());
}

void Settings::probeWrites() {
    // A read-only or full folder shows on the first write: find out now,
    // once, rather than with a message at every write of the run.
    int version = 0;
    {
        Statement read(db_, "PRAGMA user_version");
        if (read && sqlite3_step(read.get()) == SQLITE_ROW) version = sqlite3_column_int(read.get(), 0);
    }
    const std::string touch = "PRAGMA user_version = " + std::to_string(version);
    if (sqlite3_exec(db_, touch.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return;
    useMemoryOnly(path_ + " cannot be written (" + sqlite3_errmsg(db_) + ")");
}

// The data folder or the store itself deleted (or another file put in its
// place) while the game runs: the writes would go to a file nobody will read
// again. Noticed at the next write and said like a read-only folder.
bool Settings::fileStillThere() {
    if (!keepsProgress_ || fileInode_ == 0) return true;
    struct stat info {};
    const bool found = ::stat(path_.c_str(), &info) == 0;
    if (found && info.st_dev == fileDevice_ && info.st_ino == fileInode_) return true;
    const std::string reason = path_ + (found ? " was replaced" : " was removed") + " while the game ran";
    keepsProgress_ = false;
    notKeptReason_ = reason;
    log("settings: progress will not be kept this run: %s", reason.c_str());
    return false;
}

void Settings::writeFailed(const char* what, const std::string& key) {
    if (!keepsProgress_) return;  // said once already
    const std::string reason = std::string(what) + " of " + key + " failed (" + sqlite3_errmsg(db_) + ")";
    keepsProgress_ = false;
    notKeptReason_ = reason;
    log("settings: progress will not be kept this run: %s", reason.c_str());
}

bool Settings::restoreFromBackup() {
    const std::string backupPath = path_ + ".bak";
    std::error_code ec;
    if (!fs::exists(backupPath, ec)) return false;
    bool sound = false;
    {
        sqlite3* backup = nullptr;
        sound = sqlite3_open_v2(backupPath.c_str(), &backup, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                passesCheck(backup);
        sqlite3_close(backup);
    }
    if (!sound) {
        const std::string aside = backupPath + ".damaged";
        keepAside(backupPath, aside);
        log("settings: the backup %s is damaged too; kept it as %s", backupPath.c_str(), aside.c_str());
        return false;
    }
    removeWithCompanions(path_);
    fs::copy_file(backupPath, path_, fs::copy_options::overwrite_existing, ec);
    return !ec && openFile(path_) && checkOpenStore() == Check::Good;
}

bool Settings::open(const std::string& path) {
    close();
    path_ = path;
    keepsProgress_ = true;
    notKeptReason_.clear();
    backupPending_ = false;
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    Check verdict = openFile(path) ? checkOpenStore() : isDamage(lastError_) ? Check::Damaged : Check::Unknown;
    std::string why = "failed its integrity check";
    if (verdict == Check::Good && holdsNoRecord() && holdsARecord(path + ".bak")) {
        // A store made empty by a crash while it was created, or by a full
        // disk, must not be taken as a new player (and then backed up).
        verdict = Check::Damaged;
        why = "is empty beside a backup";
    }
    if (verdict == Check::Good) {
        probeWrites();
        if (keepsProgress_) makeBackup();
        return true;
    }
    if (verdict == Check::Unknown) {
        // Not damage (locked, no permission, an I/O error): leave the file alone.
        const std::string reason =
            "cannot use " + path + " (" + sqlite3_errstr(lastError_) + ", error " + std::to_string(lastError_) + ")";
        close();
        useMemoryOnly(reason);
        return false;
    }
    // Damaged: keep it aside for inspection and start from the last backup.
    close();
    const std::string damaged = path + ".damaged";
    keepAside(path, damaged);
    if (restoreFromBackup()) {
        log("settings: %s %s; kept it as %s and restored the last backup", path.c_str(), why.c_str(),
            damaged.c_str());
        probeWrites();
        return true;
    }
    close();
    removeWithCompanions(path);
    log("settings: %s %s; kept it as %s and started empty (no sound backup)", path.c_str(), why.c_str(),
        damaged.c_str());
    if (openFile(path)) {
        probeWrites();
        return true;
    }
    // Not even an empty file can be made here: keep this run's values in
    // memory so the game still works, and say so.
    useMemoryOnly("cannot create " + path);
    return false;
}

// ---- transactions --------------------------------------------------------------

Settings::Transaction::Transaction(Settings& settings) : settings_(settings) { settings_.begin(); }

Settings::Transaction::~Transaction() { settings_.commit(); }

void Settings::begin() {
    ensureOpen();
    if (transactionDepth_ == 0) fileStillThere();
    if (transactionDepth_++ == 0 && db_) exec(db_, "BEGIN IMMEDIATE");
}

void Settings::committed() {
    if (transactionDepth_ > 0 || !db_ || path_.empty() || path_ == ":memory:" || !keepsProgress_) return;
    if (!journalSync_) journalSync_ = std::make_unique<JournalSync>(path_ + "-wal");
    journalSync_->request();
}

void Settings::commit() {
    if (transactionDepth_ == 0) return;
    if (--transactionDepth_ > 0 || !db_) return;
    if (sqlite3_get_autocommit(db_)) return;  // rolled back by SQLite after an error
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        writeFailed("the commit", "a step");
        // A full disk makes SQLite roll the step back itself; only a step
        // still open is rolled back here.
        if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    } else {
        committed();
    }
    if (backupPending_) {
        backupPending_ = false;
        backUpNow();
    }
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
    if (transactionDepth_ == 0) fileStillThere();
    Statement write(db_, "INSERT INTO settings (key, value) VALUES (?, ?) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    if (!write) {
        writeFailed("the write", key);
        return;
    }
    write.bind(1, key);
    write.bind(2, value);
    if (sqlite3_step(write.get()) != SQLITE_DONE) writeFailed("the write", key);
    else committed();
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
    if (transactionDepth_ == 0) fileStillThere();
    Statement erase(db_, "DELETE FROM settings WHERE key = ?");
    if (!erase) return;
    erase.bind(1, key);
    if (sqlite3_step(erase.get()) != SQLITE_DONE) writeFailed("the removal", key);
    else committed();
}

void Settings::flush() {
    // Nothing to wait for: each commit's journal sync is already under way
    // (waiting here put a disk sync back into every write), and SQLite
    // checkpoints on its own. close() waits for the sync in flight. A closed
    // store has nothing to flush and is not reopened for it.
}

void Settings::clear() {
    ensureOpen();
    if (db_ && !exec(db_, "DELETE FROM settings")) writeFailed("clearing", path_);
    else committed();
    // The backup holds the record just cleared; restoring it after a crash
    // would undo the start-over.
    if (!path_.empty() && keepsProgress_) removeWithCompanions(path_ + ".bak");
}

}  // namespace eng
