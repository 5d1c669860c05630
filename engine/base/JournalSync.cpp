#include "engine/base/JournalSync.h"

#include <fcntl.h>
#include <unistd.h>

#include <thread>

namespace eng {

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

}  // namespace eng
