/*
 * Claims a data folder through a non-blocking flock on a file inside it. The open descriptor is
 * the claim, held until the destructor closes it. The pid written in the file only serves
 * messages; the kernel's lock alone decides who holds the folder.
 */
#include "engine/base/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/Log.h"

namespace eng {

namespace {
// The pid the holder wrote into the lock file, or 0.
long holderOf(int fd) {
    // Reading one byte less than the zeroed buffer keeps the text terminated for strtol.
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    return got > 0 ? std::strtol(text, nullptr, 10) : 0;
}
}  // namespace

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // the kernel lets the lock go with it
}

bool DataFolderLock::take(const std::string& folder, std::string& why) {
    const std::string path = folder + FILE_NAME;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("data folder: no lock on %s (%s); nothing can be written there", path.c_str(), std::strerror(errno));
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since the pread and close below may change errno.
        const int error = errno;
        const long holder = holderOf(fd);
        ::close(fd);
        // Only EWOULDBLOCK means that another holder exists; other errors let the game run without
        // a lock, so true does not imply held().
        if (error != EWOULDBLOCK) {
            log("data folder: cannot lock %s (%s)", path.c_str(), std::strerror(error));
            return true;
        }
        why = "another game" + (holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string()) +
              " is running on the player record in " + folder + "; only one game at a time can use it";
        return false;
    }
    const long before = holderOf(fd);
    const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        log("data folder: could not note this process in %s; the lock holds all the same", path.c_str());
    }
    if (before > 0 && before != ::getpid()) {
        log("data folder: took over the lock process %ld left in %s", before, path.c_str());
    }
    // An earlier lock is dropped only once the new one is secured, so a refused take leaves it in
    // place.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return true;
}

}  // namespace eng
