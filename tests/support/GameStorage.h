#pragma once
// Where a test of the game keeps the player: a scratch folder of its own
// (the writable path, with the settings store in it), and where the content
// comes from. Opening also empties the item pools, which keep the themes a
// round merged into them from one test to the next.

#include <string>
#include <vector>

#include "TempDir.h"
#include "data/Item.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Settings.h"

namespace testsupport {

class GameStorage {
public:
    // `searchFirst`: folders of the scratch folder searched before the content.
    bool open(const std::string& contentRoot, const std::vector<std::string>& searchFirst = {}) {
        if (scratch_.path().empty()) return false;
        eng::FileUtils& files = eng::FileUtils::getInstance();
        files.setContentRoot(contentRoot);
        std::vector<std::string> paths;
        for (const std::string& folder : searchFirst) paths.push_back(scratch_.file(folder));
        files.setSearchPaths(paths);
        files.setWritablePath(scratch_.path() + "/");
        Item::purge();
        return eng::Settings::getInstance().open(scratch_.file("settings.sqlite"));
    }
    void close() { eng::Settings::getInstance().close(); }

    const std::string& dir() const { return scratch_.path(); }
    std::string file(const std::string& name) const { return scratch_.file(name); }

private:
    TempDir scratch_;
};

}  // namespace testsupport
