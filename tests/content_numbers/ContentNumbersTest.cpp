// Rank ids and draw weights from the tables at the edges of the int range:
// the catalogue and the round set-up must neither wrap nor draw outside the
// level's categories.

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "data/GuanKa.h"
#include "data/Item.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "round/NormalFind.h"

namespace fs = std::filesystem;

namespace {

// Runs the level and item catalogues on a private copy of the fixture tables, with single cells
// changed to extreme numbers. A test calls edit() to rewrite a table, then load() to rebuild
// GuanKa and Item from it, and only then reads the result; an edit without a load leaves the
// catalogues as they were. Both catalogues, the settings and the content root are shared by the
// whole process, so SetUp points them at the copy and TearDown closes and purges them.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class EdgeNumbers : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. Ids are reused, so a
        // leftover directory is removed first.
        dir_ = fs::temp_directory_path() / ("sharpeyes-numbers-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(ROUND_FIXTURES_DIR, dir_ / "content", fs::copy_options::recursive);
        eng::setLogSink([](const std::string&) {});
        eng::FileUtils::getInstance().setWritablePath((dir_ / "data").string() + "/");
        eng::Settings::getInstance().open((dir_ / "data" / "settings.sqlite").string());
        eng::FileUtils::getInstance().setContentRoot((dir_ / "content").string());
    }
    void TearDown() override {
        // The database lies inside dir_, so it is closed before the directory is deleted.
        eng::Settings::getInstance().close();
        GuanKa::purge();
        Item::purge();
        fs::remove_all(dir_);
    }
    // `from` is a regular expression and every match is replaced. Without a match the file is
    // written back unchanged and no error is raised, so a test should check that its edit took
    // effect.
    void edit(const std::string& file, const std::string& from, const std::string& to) {
        const fs::path path = dir_ / "content" / file;
        std::string text = readAll(path);
        text = std::regex_replace(text, std::regex(from), to);
        std::ofstream(path, std::ios::binary) << text;
    }
    void load() {
        GuanKa::purge();
        Item::purge();
        GuanKa::init_from_db();
        Item::init_items__();
    }
    fs::path dir_;
};

TEST_F(EdgeNumbers, ARankIdOfTheIntMinimumDoesNotWrap) {
    // The smallest int, one more than the largest int, and a number that needs more than 32 bits.
    for (const char* id : {"-2147483648", "2147483648", "99999999999"}) {
        SCOPED_TRACE(id);
        edit("db/d.table", "\n5\tbox", std::string("\n") + id + "\tbox");
        load();
        const auto& names = Item::get_names();
        ASSERT_TRUE(names.count("box"));
        EXPECT_LE(names.at("box"), INT_MAX);
        EXPECT_EQ(names.at("apple"), 0);  // the others keep their ranks
        // Restores the row, because the next round's edit searches for "5" before "box" again.
        edit("db/d.table", std::string("\n") + (id[0] == '-' ? "\\" : "") + id + "\tbox", "\n5\tbox");
    }
}

TEST_F(EdgeNumbers, DrawWeightsAddingUpPastTheIntRangeStillDrawTheLevelsCategories) {
    // The weights now add up to 4000000040, while an int ends at 2147483647.
    edit("db/guanka.table", "normal:900,hao:60,special:40\t", "normal:2000000000,hao:2000000000,special:40\t");
    load();
    GuanKa* level = GuanKa::getone("301");
    ASSERT_NE(level, nullptr);
    // Shows that the edit matched and the weight was read in full; otherwise the draws below would
    // prove nothing.
    ASSERT_EQ(level->gailv.at("normal"), 2000000000);
    // A fixed seed makes the 2000 draws the same on every run.
    srand48(7);
    std::set<std::string> drawn;
    for (int i = 0; i < 2000; ++i) drawn.insert(NormalFind::get_rand_key(level->gailv));
    // An empty key is the draw falling off the end of the weights.
    for (const std::string& key : drawn) EXPECT_TRUE(key == "normal" || key == "hao" || key == "special") << key;
    // "special" is not required: 40 in 4000000040 gives about 0.00002 expected hits in 2000 draws,
    // while the other two get about half each.
    EXPECT_TRUE(drawn.count("normal") && drawn.count("hao")) << "both large weights are drawn";
    NormalFind round(level);  // the whole set-up on these weights
    EXPECT_FALSE(round.nodes[0].empty());
}

}  // namespace
