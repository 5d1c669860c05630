#pragma once
// Finding and reading the game's files. Relative names are looked up in the
// search paths (themselves relative to the content root, or absolute), in the
// order they were added; the content root itself is searched last.

#include <optional>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils& getInstance();

    void setContentRoot(const std::string& dir);
    const std::string& getContentRoot() const { return contentRoot_; }
    void addSearchPath(const std::string& path);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The full path of an existing file, or the name unchanged when no search
    // path holds it (reading it then fails softly).
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    // The whole file as bytes, or nothing when it cannot be read.
    std::optional<std::string> getFileData(const std::string& name) const;

    // Folder where the game may write (settings, analytics); created on demand.
    // Unless set, the user's own data folder (defaultWritablePath).
    void setWritablePath(const std::string& dir);
    std::string getWritablePath() const;

    // "sharpeyes" in the user's data folder: $XDG_DATA_HOME when it is an
    // absolute path, else ~/.local/share. Every user of a machine keeps a
    // record of their own, and nothing is written beside an installed program.
    static std::string defaultWritablePath(const char* xdgDataHome, const char* home);

private:
    FileUtils();
    std::string contentRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace eng
