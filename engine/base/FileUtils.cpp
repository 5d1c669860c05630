/*
 * Resolves file names against the search paths and the content root, reads whole files, and picks
 * the folder for the game's own data. Lookups go through fullPathForFilename, which hands back the
 * name itself on a miss, so its callers test the result again before relying on it. One shared
 * instance holds the paths, and changes to them affect the next lookup because nothing is cached.
 */
#include "engine/base/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace eng {

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() : contentRoot_(".") {}

void FileUtils::setContentRoot(const std::string& dir) { contentRoot_ = dir; }

void FileUtils::addSearchPath(const std::string& path) { searchPaths_.push_back(path); }

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) { searchPaths_ = paths; }

namespace {
bool isRegularFile(const fs::path& p) {
    // With an error code, an unreadable path counts as no file instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}
}  // namespace

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return name;
    fs::path asGiven(name);
    if (asGiven.is_absolute()) return name;
    for (const std::string& sp : searchPaths_) {
        // With content root "/game", search path "res" and name "a.png", the candidate is
        // "/game/res/a.png".
        fs::path base = fs::path(sp).is_absolute() ? fs::path(sp) : fs::path(contentRoot_) / sp;
        fs::path candidate = base / asGiven;
        if (isRegularFile(candidate)) return candidate.string();
    }
    fs::path candidate = fs::path(contentRoot_) / asGiven;
    if (isRegularFile(candidate)) return candidate.string();
    return name;
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !name.empty() && isRegularFile(fullPathForFilename(name));
}

std::optional<std::string> FileUtils::getFileData(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty() || !isRegularFile(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // An empty file passes here and yields an empty string, which stays distinct from nullopt.
    if (in.bad()) return std::nullopt;
    return bytes.str();
}

void FileUtils::setWritablePath(const std::string& dir) { writablePath_ = dir; }

std::string FileUtils::getWritablePath() const {
    std::string dir = writablePath_;
    if (dir.empty()) {
        const char* home = std::getenv("HOME");
        // With HOME unset or empty, the password database supplies the home directory.
        if (!home || !*home) {
            const passwd* user = getpwuid(getuid());
            home = user ? user->pw_dir : nullptr;
        }
        dir = defaultWritablePath(std::getenv("XDG_DATA_HOME"), home);
    }
    std::error_code ec;
    // A failure is not reported here; the path is returned anyway and later writes to it fail.
    fs::create_directories(dir, ec);
    // Callers append a bare file name, as Settings does with "settings.sqlite", so the slash must
    // be there.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string FileUtils::defaultWritablePath(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is to be ignored, as the base-directory rules say.
    if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/sharpeyes";
    return std::string(home && *home ? home : ".") + "/.local/share/sharpeyes";
}

}  // namespace eng
