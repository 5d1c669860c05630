#pragma once
// Holds a data folder for this process, so that one game at a time plays on
// a player record: two games on one folder would each keep their own cached
// record and undo each other's writes. The lock is the kernel's (flock) on a
// file in the folder, so it goes with the process however that ends; the file
// a dead game left behind is simply taken over.

#include <string>

namespace eng {

class DataFolderLock {
public:
    // The file in the folder that carries the lock and its holder's pid.
    static constexpr const char* FILE_NAME = "sharpeyes.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the folder (ending in '/'). False, with `why` saying who holds
    // it, when another process does. A folder where no lock file can be
    // made (read-only) is not refused: nothing can be written there anyway.
    bool take(const std::string& folder, std::string& why);
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace eng
