#pragma once
// Opening a file the game writes (logs of the data folder, screenshots, the
// video's sound) without following a final symbolic link: a link planted in
// its place (analytics.jsonl -> /etc/passwd) is refused with a log line,
// never written through. The settings store does the same on its own.

#include <cstdio>
#include <memory>
#include <string>

namespace eng {

struct FileCloser {
    void operator()(std::FILE* file) const {
        if (file) std::fclose(file);
    }
};
using WritableFile = std::unique_ptr<std::FILE, FileCloser>;

enum class WriteMode { Append, Replace };

// The file opened for writing (created 0644 when missing), or null when it
// cannot be, with a log line saying why (a symbolic link says so).
WritableFile openWritableFile(const std::string& path, WriteMode mode);

}  // namespace eng
