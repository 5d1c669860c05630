// Where the player's record goes when no --data-dir is given: the user's own
// data folder, never beside the program.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/FileUtils.h"

namespace {

using eng::FileUtils;

TEST(DataFolderTest, TheRecordLivesInTheUsersOwnDataFolder) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {nullptr, "/home/anna", "/home/anna/.local/share/sharpeyes"},
        {"", "/home/anna", "/home/anna/.local/share/sharpeyes"},
        {"/data/anna", "/home/anna", "/data/anna/sharpeyes"},
        // A second user of the machine has a record of their own.
        {nullptr, "/home/ben", "/home/ben/.local/share/sharpeyes"},
        // A relative XDG_DATA_HOME would put the record wherever the game was
        // started from (for an installed game, perhaps under /usr): ignored.
        {"share", "/home/anna", "/home/anna/.local/share/sharpeyes"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileUtils::defaultWritablePath(c.xdgDataHome, c.home), c.expected)
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
    }
}

}  // namespace
