#include "engine/base/JournalSync.h"

#include <fcntl.h>
#include <unistd.h>

#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

#ifdef __EMSCRIPTEN__
// In the browser the data folder is a file system kept in memory and copied
// to IndexedDB: "synced" means copied there. The copy runs in the browser's
// own time; requests that come while one is under way are covered by one more
// copy after it, as the desktop's worker does with its syncs.
JournalSync::JournalSync(std::string path) : path_(std::move(path)) {}

JournalSync::~JournalSync() = default;

void JournalSync::request() {
    ++requested_;
    synced_ = requested_;
    const std::string folder = path_.substr(0, path_.find_last_of('/') + 1);
    EM_ASM(
        {
            var folder = UTF8ToString($0);
            var sync = Module.dataCopy || (Module.dataCopy = {busy: false, again: false, stamp: 0, copies: 0});
            var copy = function() {
                sync.busy = true;
                sync.again = false;
                // The copy takes a file only when its time differs from the
                // saved one's, and times are whole milliseconds: a write in
                // the same millisecond as the last copy would be left out.
                // Every file of the folder gets a time of its own instead.
                FS.readdir(folder).forEach(function(name) {
                    var path = folder + name;
                    if (name === "." || name === ".." || !FS.isFile(FS.stat(path).mode)) return;
                    sync.stamp = Math.max(sync.stamp + 1, Date.now());
                    FS.utime(path, sync.stamp, sync.stamp);
                });
                FS.syncfs(false, function(error) {
                    if (error) console.error("data copy to IndexedDB failed: " + error);
                    sync.busy = false;
                    sync.copies++;
                    if (sync.again) copy();
                });
            };
            if (sync.busy) sync.again = true;
            else copy();
        },
        folder.c_str());
}

void JournalSync::work() {}

#else

JournalSync::JournalSync(std::string path) : path_(std::move(path)) {}

JournalSync::~JournalSync() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (running_ && owner_ == ::getpid()) {
        stopping_ = true;
        changed_.notify_all();
        // The worker finishes what was asked, then stops touching this object.
        changed_.wait(lock, [this] { return !running_; });
    }
    if (fd_ >= 0) ::close(fd_);
}

void JournalSync::request() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++requested_;
    if (!running_ || owner_ != ::getpid()) {
        // First request, or a forked child, which inherits the state but not
        // the parent's worker.
        owner_ = ::getpid();
        synced_ = requested_ - 1;
        running_ = true;
        std::thread([this] { work(); }).detach();
    }
    changed_.notify_all();
}

void JournalSync::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return synced_ < requested_ || stopping_; });
        if (synced_ >= requested_) break;  // stopping with nothing left to sync
        const unsigned long long covered = requested_;
        lock.unlock();
        if (fd_ < 0) fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ >= 0) ::fdatasync(fd_);
        lock.lock();
        synced_ = covered;
        changed_.notify_all();
    }
    running_ = false;
    changed_.notify_all();
}

#endif

}  // namespace eng
