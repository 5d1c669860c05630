// The two content formats: tab tables and "key = value" files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RulesTestEnv.h"
#include "data/Config.h"
#include "data/T_Ini_Reader.h"
#include "data/T_Txt_DB.h"
#include "engine/base/Log.h"

namespace {

using Row = T_Txt_DB::Row;

// Checks how the two content formats become maps, first through the static parse functions with
// literal texts, then through readers that load fixture files, and last through the shared Config
// and LangFactory objects. Table-driven tests pair an input text with its whole expected map and
// print `what` when a case fails. Tests that read files call useFixtureContent first, because it
// points file lookup at the fixtures and reloads both shared objects. The missing-file test also
// swaps the log sink and has to put the old one back.
struct TableCase {
    const char* what;
    std::string text;
    T_Txt_DB::Rows expected;
};

// The header names cells by position, and a row is keyed by its "id" cell wherever that column
// stands: "lamp" under "name\tid" has no id, so it lands under "". An empty cell and an absent one
// differ: row 7 has name "", while row 8 has no caty entry at all.
TEST(TableFormat, ParsesRowsAsTheFileLaysThemOut) {
    const std::vector<TableCase> cases = {
        {"empty middle cell is kept as an empty string",
         "id\tname\tcaty\n7\t\tnormal\n",
         {{"7", Row{{"id", "7"}, {"name", ""}, {"caty", "normal"}}}}},
        {"a short row lacks the trailing columns",
         "id\tname\tcaty\n8\tpen\n",
         {{"8", Row{{"id", "8"}, {"name", "pen"}}}}},
        {"of two rows with one id the first wins",
         "id\tname\n5\tfirst\n5\tsecond\n",
         {{"5", Row{{"id", "5"}, {"name", "first"}}}}},
        {"a tab at the end of a line adds no cell",
         "id\tname\tcaty\n9\tcup\t\n",
         {{"9", Row{{"id", "9"}, {"name", "cup"}}}}},
        {"cells beyond the header are dropped",
         "id\tname\n3\tcup\textra\tmore\n",
         {{"3", Row{{"id", "3"}, {"name", "cup"}}}}},
        {"a repeated column name keeps its first cell",
         "id\tname\tname\n4\tleft\tright\n",
         {{"4", Row{{"id", "4"}, {"name", "left"}}}}},
        {"an empty line makes an empty row under the empty key",
         "id\tname\n\n6\tbox\n",
         {{"", Row{}}, {"6", Row{{"id", "6"}, {"name", "box"}}}}},
        {"a row without an id cell goes under the empty key",
         "name\tid\nlamp\n",
         {{"", Row{{"name", "lamp"}}}}},
        {"carriage returns are not removed",
         "id\tname\r\n1\tcup\r\n",
         {{"1", Row{{"id", "1"}, {"name\r", "cup\r"}}}}},
        {"no data rows", "id\tname\n", {}},
        {"no text at all", "", {}},
    };
    for (const TableCase& c : cases) EXPECT_EQ(T_Txt_DB::parse(c.text), c.expected) << c.what;
}

TEST(TableFormat, RowsAreWalkedInStringOrderOfTheirIds) {
    // Keys compare as text, character by character: "1010" comes before "102" because '1' is less
    // than '2' at the third place. Code that needs numeric order has to sort for itself.
    T_Txt_DB::Rows rows = T_Txt_DB::parse("id\n102\n1010\n101\n");
    std::vector<std::string> order;
    for (const auto& [key, row] : rows) order.push_back(key);
    EXPECT_EQ(order, (std::vector<std::string>{"101", "1010", "102"}));
}

TEST(TableFile, LoadsFromTheContentFolderAndAnUnknownRowReadsEmpty) {
    useFixtureContent();
    T_Txt_DB table("d");
    EXPECT_EQ(table.getname(), "d");
    EXPECT_EQ(table.getrow("2").at("name"), "fish");
    // Looking up an unknown id inserts it, so this read has to come before the count below, and
    // getdata grows with failed lookups.
    EXPECT_TRUE(table.getrow("77").empty());
    EXPECT_EQ(table.getdata().count("77"), 1u) << "an unknown key adds an empty row";
}

TEST(ContentFiles, AMissingFileIsLoggedByNameAndReadsEmpty) {
    useFixtureContent();
    std::vector<std::string> lines;
    // The sink holds `lines` by reference, so it may stay installed only while this test is
    // running.
    eng::LogSink previous = eng::setLogSink([&](const std::string& line) { lines.push_back(line); });
    T_Txt_DB table("no_such_table");
    T_Ini_Reader reader("no_such_file");
    // Restored before the checks: a failing ASSERT returns from the test at once and would leave a
    // sink pointing at a dead vector.
    eng::setLogSink(previous);

    EXPECT_TRUE(table.getdata().empty());
    EXPECT_TRUE(reader.getoptions().empty());
    // ASSERT rather than EXPECT, since the next checks index lines[0] and lines[1].
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("db/no_such_table.table"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("ini/no_such_file.kv"), std::string::npos) << lines[1];
}

struct KvCase {
    const char* what;
    std::string text;
    T_Ini_Reader::Options expected;
};

// The first "=" splits the line, and one byte on each side of it is dropped unseen. In "speed=30"
// the "=" is at index 5, so the key is the first 4 bytes, "spee", and the value starts at index 7,
// "0". Later "=" signs belong to the value.
TEST(KeyValueFormat, ReadsKeySpaceEqualsSpaceValue) {
    const std::vector<KvCase> cases = {
        {"the plain form", "speed = 3\n", {{"speed", "3"}}},
        {"a comment line yields nothing", "#speed = 3\n", {}},
        {"a line without = yields nothing", "speed 3\n", {}},
        {"empty lines are skipped", "\n\nspeed = 3\n\n", {{"speed", "3"}}},
        {"without spaces the key and value lose a byte each", "speed=30\n", {{"spee", "0"}}},
        {"the value may hold =", "sum = 1 = 1\n", {{"sum", "1 = 1"}}},
        {"the first occurrence of a key wins", "a = 1\na = 2\n", {{"a", "1"}}},
        {"a value may be empty", "a = \n", {{"a", ""}}},
        {"an = right at the start or end does not overrun the line", "=\nb =\n", {{"", ""}, {"b", ""}}},
        {"carriage returns stay in the value", "a = 1\r\n", {{"a", "1\r"}}},
        {"the last line needs no line feed", "a = 1\nb = 2", {{"a", "1"}, {"b", "2"}}},
    };
    for (const KvCase& c : cases) EXPECT_EQ(T_Ini_Reader::parse(c.text), c.expected) << c.what;
}

TEST(Configuration, ReadsNumbersAndTextsAndAddsMissingKeysEmpty) {
    useFixtureContent();
    Config* config = Config::shared();
    // The same object comes back on each call, which useFixtureContent relies on when it reloads
    // the configuration in place.
    EXPECT_EQ(config, Config::shared());
    EXPECT_EQ(config->get_I("max_gold"), 99999);
    EXPECT_EQ(config->get_S("max_gold"), "99999");
    // The number is read first and the text second, so the text must still be empty after the
    // number lookup has met the missing key.
    EXPECT_EQ(config->get_I("not_there"), 0);
    EXPECT_EQ(config->get_S("not_there"), "");
}

TEST(Configuration, SelectionStartsAtTheFirstLevelAndTheme) {
    // These are static values read without any set-up here, so the test holds only if no earlier
    // test in the process has left them changed.
    EXPECT_EQ(Config::selectedGuankaId, "101");
    EXPECT_EQ(Config::selectedThemeId, "1");
    EXPECT_FALSE(Config::isGameOver);
    EXPECT_FALSE(Config::hasTipsNewThing);
    EXPECT_FALSE(Config::notShowTishi);
    EXPECT_FALSE(Config::isBattleLayerHasJiaoShui);
}

TEST(Texts, LooksUpKeysAndReplacesTheFirstPlaceholder) {
    useFixtureContent();
    LangFactory* lang = LangFactory::sharedLangFactory();
    EXPECT_EQ(lang->getTest("Common_Level"), "Level #level#");
    EXPECT_EQ(lang->createTest("Common_Level", "#level#", "12"), "Level 12");
    EXPECT_EQ(lang->createTest("no_such_key"), "");
    EXPECT_EQ(lang->createTest("no_such_key", "#num#", "3"), "");

    // One call fills one mark. A text with the same mark twice needs a second pass over the
    // result, which turns "1 and #num#" into "1 and 2".
    const std::string once = lang->createTest("twice", "#num#", "1");
    EXPECT_EQ(once, "1 and #num#");
    EXPECT_EQ(LangFactory::convertKeyWord(once, "#num#", "2"), "1 and 2");
    EXPECT_EQ(LangFactory::convertKeyWord("no marks", "#num#", "2"), "no marks");
}

}  // namespace
