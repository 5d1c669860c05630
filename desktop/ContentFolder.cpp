/*
 * Finds the running program through /proc/self/exe, or argv0 if that fails, and builds the content
 * path from its folder: "../share/x" beside /usr/games/p becomes /usr/share/x.
 */
#include "desktop/ContentFolder.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string runningProgramPath(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.string();
    return fs::absolute(argv0 ? argv0 : "", ec).string();
}

std::string contentBesideProgram(const std::string& programPath, const std::string& relativeToProgram) {
    return (fs::path(programPath).parent_path() / relativeToProgram).lexically_normal().string();
}
