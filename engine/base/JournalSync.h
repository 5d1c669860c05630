#pragma once
// Makes a file's written data durable off the main thread. After a commit the
// store asks for a sync and goes on at once; one worker thread syncs the
// file, and the requests that come while it works are covered by its next
// sync. So a
// commit never waits for the disk, and a power cut loses at most what was
// written since the last sync finished (the write in flight), never part of a
// commit: the journal's own checksums drop an unsynced tail whole.

#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <string>

namespace eng {

class JournalSync {
public:
    explicit JournalSync(std::string path);  // the file is opened when first synced
    ~JournalSync();                          // waits for the sync in flight
    JournalSync(const JournalSync&) = delete;
    JournalSync& operator=(const JournalSync&) = delete;

    void request();

private:
    void work();

    std::string path_;
    unsigned long long requested_ = 0;
    unsigned long long synced_ = 0;
#ifndef __EMSCRIPTEN__
    int fd_ = -1;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool running_ = false;   // the worker thread is alive
    bool stopping_ = false;
    pid_t owner_ = 0;  // a forked child inherits the state but not the worker
#endif
};

}  // namespace eng
