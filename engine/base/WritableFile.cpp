/*
 * Opens in two stages: a POSIX open, whose flags can refuse a link, then fdopen, which wraps the
 * descriptor in a stdio stream owned by the returned handle.
 */
#include "engine/base/WritableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"

namespace eng {

WritableFile openWritableFile(const std::string& path, WriteMode mode) {
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (mode == WriteMode::Append ? O_APPEND : O_TRUNC);
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        if (errno == ELOOP) {
            log("files: %s is a symbolic link; the game does not write through links, so it is left alone",
                path.c_str());
        } else {
            log("files: cannot write %s: %s", path.c_str(), std::strerror(errno));
        }
        return nullptr;
    }
    // fdopen's "w" does not truncate; O_TRUNC has already emptied the file.
    std::FILE* file = ::fdopen(fd, mode == WriteMode::Append ? "a" : "w");
    // The stream owns fd only if fdopen succeeds, so a failure must close it here or leak it.
    if (!file) ::close(fd);
    return WritableFile(file);
}

}  // namespace eng
