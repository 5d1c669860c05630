// The validator on a copy of the shipped tables and texts with one fault put
// in: each fault must be reported with its file and row, and the clean copy
// must give no table or text problem.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Checks.h"
#include "ContentData.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps carriage returns and byte-order marks as they are, which some faults depend
// on. A file that cannot be opened reads as empty text.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Overwrites the whole file, byte for byte. It follows links, so the path must lie in a copied
// folder: a write below a linked one would change the shipped content.
void writeAll(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// Replaces one cell of a table text: the row whose first cell is `id`, the column named `column`.
std::string setCell(const std::string& text, const std::string& id, const std::string& column, const std::string& value) {
    // Splits the table into lines and cells, changes the cell and joins everything again. The text
    // must have its header line. An id that no row has leaves the cells as they were, and the
    // fault then shows up as an expected line that is never reported.
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Keeps empty cells, since a column is found by its position: "a\t\tb" gives three cells, and
    // a line ending in a tab gives an empty last one. The piece after the last tab is added behind
    // the loop.
    auto split = [](const std::string& line) {
        std::vector<std::string> cells;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            cells.push_back(line.substr(start, tab - start));
        cells.push_back(line.substr(start));
        return cells;
    };
    std::vector<std::string> header = split(lines[0]);
    // Ends at header.size() when no header cell matches, which the check below reports as a
    // failure.
    std::size_t col = 0;
    while (col < header.size() && header[col] != column) ++col;
    EXPECT_LT(col, header.size()) << "no column " << column;
    std::string out;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        std::vector<std::string> cells = split(lines[l]);
        // The header is skipped even if its first cell equals the id. If several rows share the
        // id, each of them is changed.
        if (l > 0 && cells[0] == id) {
            // A row may have fewer cells than the header when its last ones are left out. It is
            // widened just far enough to hold the column, and max keeps a longer row from being
            // cut.
            cells.resize(std::max(cells.size(), col + 1));
            cells[col] = value;
        }
        for (std::size_t c = 0; c < cells.size(); ++c) out += (c ? "\t" : "") + cells[c];
        // Each line gets a newline, so a text without a final one gains it; tests that append a
        // row rely on the text ending that way.
        out += "\n";
    }
    return out;
}

// A scratch content folder that a test may damage. The folders db and ini are real copies; Item is
// a link, as are the other entries of a whole copy unless named in `copied`. Change or remove
// files in copied folders only, because a path through a linked folder leads to the shipped files.
// The folder is deleted with the object.
class ContentCopy {
public:
    // The tables and texts copied, the item pictures linked; with `whole`, every
    // other folder linked too, and `copied` folders copied so they can be changed.
    explicit ContentCopy(bool whole = false, std::vector<std::string> copied = {}) : whole_(whole) {
        // The process id keeps test programs running side by side apart, and the counter separates
        // copies made within one program.
        dir_ = fs::temp_directory_path() / ("contentcheck-" + std::to_string(getpid()) + "-" + std::to_string(counter_++));
        // A run that was killed may have left a folder behind, and a later process can get the
        // same id.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path shipped = SHARPEYES_CONTENT_DIR;
        fs::copy(shipped / "db", dir_ / "db", fs::copy_options::recursive);
        fs::copy(shipped / "ini", dir_ / "ini", fs::copy_options::recursive);
        // The pictures are only read, so a link saves copying them. Item is linked before the loop
        // below, so naming it in `copied` does not turn it into a copy.
        fs::create_directory_symlink(shipped / "Item", dir_ / "Item");
        if (!whole) return;
        for (const auto& entry : fs::directory_iterator(shipped)) {
            const std::string name = entry.path().filename().string();
            // Skips what is already in place: db, ini and Item. The overload with an error code
            // reports a failed lookup there and does not throw.
            if (fs::exists(dir_ / name, ec_)) continue;
            if (std::find(copied.begin(), copied.end(), name) != copied.end())
                fs::copy(entry.path(), dir_ / name, fs::copy_options::recursive);
            else if (entry.is_directory())
                fs::create_directory_symlink(entry.path(), dir_ / name);
            else
                fs::create_symlink(entry.path(), dir_ / name);
        }
    }

    // Takes one path relative to the content root. As with edit, its folder must be among the
    // copied ones.
    void remove(const std::string& path) { fs::remove(dir_ / path); }
    // remove_all deletes links themselves and does not follow them, so the shipped folders behind
    // them stay untouched.
    ~ContentCopy() { fs::remove_all(dir_); }

    // Hands the whole text of one file to `change` and writes back what it returns. Edits add up:
    // a second edit of the same file sees the first.
    void edit(const std::string& path, const std::function<std::string(std::string)>& change) {
        // The argument is fully worked out before writeAll opens the file, so the text has been
        // read by the time the file is emptied.
        writeAll(dir_ / path, change(readAll(dir_ / path)));
    }

    // Problems of the table and text checks (pictures other than items are not copied).
    std::vector<std::string> problems() const {
        // Loads the content anew on each call, so the result reflects the edits made so far. Make
        // all edits first, then ask for the problems.
        ContentData data(dir_.string());
        // A whole copy can run every check. The small copy lacks the sounds, scenes and other
        // folders, so it runs just the checks listed below, which is also quicker for the many
        // single faults.
        if (whole_) {
            checkAll(data);
        } else {
            checkTextFiles(data);
            checkThemes(data);
            checkLevels(data);
            checkItems(data);
            checkCategories(data);
            checkGuideWords(data);
        }
        std::vector<std::string> lines;
        for (const auto& p : data.problems()) lines.push_back(p.line());
        return lines;
    }

private:
    fs::path dir_;
    bool whole_ = false;
    std::error_code ec_;
    // Shared by all copies of the program, so two that live at the same time still get different
    // folders.
    static inline int counter_ = 0;
};

// Gives the empty string for no problems. Comparing with "" therefore tests for a clean result and
// prints the problem lines when it fails.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

}  // namespace

// The base line for the fault tests: a fault's line can be put down to its edit because the
// untouched copy reports nothing.
TEST(ContentCheck, ShippedTablesAndTextsHaveNoProblem) {
    ContentCopy copy;
    EXPECT_EQ(joinLines(copy.problems()), "");
}

// One edit and the report it must cause. `expected` carries its own file name because the problem
// may surface elsewhere: no_contraband edits db/item.table, but the report comes from row 150 of
// db/guanka.table.
struct Fault {
    // Becomes part of the test's name, so it must be unique in the list and made of letters,
    // digits and underscores.
    const char* name;
    const char* file;
    // Gets the full text of `file` and returns the full new text.
    std::function<std::string(std::string)> change;
    const char* expected;  // a substring of one reported line
};

// GoogleTest finds this function by the argument's type. Without it a failing case would be shown
// as the raw bytes of the struct.
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class ContentFault : public ::testing::TestWithParam<Fault> {};

// Looks for the expected text anywhere in the report. Other lines are allowed, as one wrong cell
// can upset several checks at once.
TEST_P(ContentFault, IsReportedWithFileAndRow) {
    const Fault& fault = GetParam();
    ContentCopy copy;
    copy.edit(fault.file, fault.change);
    std::vector<std::string> lines = copy.problems();
    bool found = false;
    for (const auto& l : lines) found = found || l.find(fault.expected) != std::string::npos;
    EXPECT_TRUE(found) << "expected a line with \"" << fault.expected << "\", got:\n" << joinLines(lines);
}

// Each entry changes as little as it can to trip one check. For duplicate_id, the search for
// "\n100\t" plus 1 is the start of row 100, and the length counted from the newline before it
// takes in the row's own newline, so a complete second row is appended. For randgift_weights, 850
// and 149 make 999, one short of the 1000 required. The cases around the limits of int make sure
// that huge numbers are reported and do not wrap around into valid ones.
INSTANTIATE_TEST_SUITE_P(
    Faults, ContentFault,
    ::testing::Values(
        Fault{"bom", "db/guanka.table", [](std::string t) { return "\xEF\xBB\xBF" + t; },
              "db/guanka.table: starts with a byte-order mark"},
        Fault{"crlf", "ini/lang.zh.kv",
              [](std::string t) { return t.replace(t.find('\n'), 1, "\r\n"); },
              "ini/lang.zh.kv: line 1: carriage return"},
        Fault{"kv_without_spaces", "ini/lang.zh.kv", [](std::string t) { return "Common_OkBtn2=好\n" + t; },
              "ini/lang.zh.kv: line 1: not in the form \"key = value\""},
        Fault{"max_gold_missing", "ini/config_all.kv", [](std::string) { return std::string("# none\n"); },
              "ini/config_all.kv: max_gold: missing or not above 0"},
        Fault{"duplicate_id", "db/item.table",
              [](std::string t) { return t + t.substr(t.find("\n100\t") + 1, t.find('\n', t.find("\n100\t") + 1) - t.find("\n100\t")); },
              "db/item.table: row 100: id appears twice"},
        Fault{"unknown_nextid", "db/guanka.table", [](std::string t) { return setCell(t, "101", "nextid", "999"); },
              "db/guanka.table: row 101: nextid \"999\" is not a level"},
        Fault{"path_broken", "db/guanka.table", [](std::string t) { return setCell(t, "120", "nextid", ""); },
              "db/guanka.table: row 120: nextid empty on the main path"},
        Fault{"fourth_slot", "db/guanka.table", [](std::string t) { return setCell(t, "110", "targetnumber", "4"); },
              "db/guanka.table: row 110: targetnumber must be 1-3"},
        Fault{"unknown_theme", "db/guanka.table", [](std::string t) { return setCell(t, "110", "theme", "21"); },
              "db/guanka.table: row 110: theme \"21\" is not in db/theme.table"},
        Fault{"spaced_pool", "db/guanka.table",
              [](std::string t) { return setCell(t, "110", "gailv", "normal:900, hao:100"); },
              "db/guanka.table: row 110: gailv category \" hao\""},
        Fault{"empty_pool", "db/guanka.table",
              [](std::string t) { return setCell(t, "110", "gailv", "normal:900,shoes:100"); },
              "db/guanka.table: row 110: gailv draws \"shoes\" but that pool is empty"},
        Fault{"number_level_without_numbers", "db/guanka.table",
              [](std::string t) { return setCell(setCell(t, "125", "mode", "number"), "125", "gailv", "normal:1000"); },
              "db/guanka.table: row 125: number level would hold about 0 number pictures"},
        Fault{"randgift_weights", "db/guanka.table",
              [](std::string t) { return setCell(t, "110", "randgift", "empty:0:850,gold:30:149"); },
              "db/guanka.table: row 110: randgift weights add up to 999, not 1000"},
        Fault{"top_bar_overflow", "db/guanka.table",
              [](std::string t) {
                  // It takes all of these together to fill the bar: three targets and a limit on
                  // wrong taps beside them, on the same level.
                  t = setCell(t, "140", "targetnumber", "3");
                  t = setCell(t, "140", "sub_condition_k1", "error_less");
                  return setCell(t, "140", "sub_condition_v1_num", "3");
              },
              "db/guanka.table: row 140: top bar overflows"},
        Fault{"security_without_speed", "db/guanka.table", [](std::string t) { return setCell(t, "150", "moveSpeed", "0"); },
              "db/guanka.table: row 150: security level with moveSpeed 0"},
        Fault{"rank_id_int_minimum", "db/d.table", [](std::string t) { return t + "-2147483648\tlamp\n"; },
              "db/d.table: row -2147483648: id must be a number"},
        Fault{"rank_id_beyond_int", "db/d.table", [](std::string t) { return t + "2147483648\tlamp\n"; },
              "db/d.table: row 2147483648: id outside 1-1000"},
        Fault{"weights_past_int", "db/guanka.table",
              [](std::string t) { return setCell(t, "110", "gailv", "normal:2000000000,hao:2000000000"); },
              "db/guanka.table: row 110: gailv weight of hao above 1000000"},
        Fault{"randgift_past_int", "db/guanka.table",
              [](std::string t) { return setCell(t, "110", "randgift", "empty:0:2000000000,gold:30:2000000000"); },
              "db/guanka.table: row 110: randgift piece \"empty:0:2000000000\" weighs more than the whole 1000"},
        Fault{"randgift_past_long", "db/guanka.table",
              [](std::string t) {
                  // Each weight is the largest signed 64-bit number, so even a 64-bit sum of the
                  // two would overflow. The expected line names the second piece, so the check has
                  // to judge each weight by itself and go on after the first bad one.
                  return setCell(t, "110", "randgift", "empty:0:9223372036854775807,gold:30:9223372036854775807");
              },
              "db/guanka.table: row 110: randgift piece \"gold:30:9223372036854775807\" weighs more than the whole 1000"},
        Fault{"seconds_beyond_sane", "db/guanka.table", [](std::string t) { return setCell(t, "110", "seconds", "2147483647"); },
              "db/guanka.table: row 110: seconds 2147483647 outside 1-3600"},
        Fault{"hidden_without_gift", "db/guanka.table", [](std::string t) { return setCell(t, "126", "gift", ""); },
              "db/guanka.table: row 126: hidden level without a gift"},
        Fault{"station_on_sign_board", "db/guanka.table", [](std::string t) { return setCell(setCell(t, "103", "x", "200"), "103", "y", "260"); },
              "db/guanka.table: row 103: station (200, 260) on the theme's sign board"},
        Fault{"panels_do_not_tile", "db/theme.table", [](std::string t) { return setCell(t, "3", "bgx", "1"); },
              "db/theme.table: row 3: bgx 1 should be"},
        Fault{"picture_size", "db/item.table", [](std::string t) { return setCell(t, "100", "width", "99"); },
              "Item/100.png: is "},
        Fault{"must_not_in_targets", "db/item.table",
              [](std::string t) { return setCell(t, "500", "theme_targets", "房子"); },
              "db/item.table: row 500: theme target \"房子\" is not in its targets"},
        Fault{"special_in_normal_pool", "db/item.table", [](std::string t) { return setCell(t, "4", "caty", "normal"); },
              "db/item.table: row 4: special picture needs caty hao, huai or special"},
        Fault{"number_footprint", "db/item.table", [](std::string t) { return setCell(t, "25", "height", "60"); },
              "db/item.table: row 25: number pictures must share one size"},
        Fault{"no_contraband", "db/item.table",
              [](std::string t) {
                  // Clears the mark on ids 900 to 919. Ids in that range without a row do no harm,
                  // since setCell then changes nothing.
                  for (int id = 900; id < 920; ++id) t = setCell(t, std::to_string(id), "is_contraband", "");
                  return t;
              },
              "db/guanka.table: row 150: security level but no contraband item"},
        Fault{"unranked_picture", "db/item.table", [](std::string t) { return setCell(t, "100", "targets", "无名"); },
              "db/item.table: row 100: no target name ranked"},
        Fault{"own_name_is_a_group", "db/item.table", [](std::string t) { return setCell(t, "100", "targets", "水果,动物"); },
              "db/item.table: row 100: own name \"水果\" is also a group"},
        Fault{"one_name_two_meanings", "db/item.table", [](std::string t) { return setCell(t, "101", "targets", "苹果,蔬菜"); },
              "db/item.table: row 101: \"苹果\" answers to other groups than row 100"},
        Fault{"name_spells_another_group", "db/item.table",
              [](std::string t) { return setCell(t, "100", "targets", "水果刀,餐具"); },
              "db/item.table: row 100: \"水果刀\" spells the group \"水果\" but is not in it"},
        Fault{"name_in_two_ranks", "db/d.table", [](std::string t) { return t + "9\t水果\n"; },
              "db/d.table: row 9: name \"水果\" is also in row 1"},
        Fault{"talk_on_unknown_level", "db/guidwords.table", [](std::string t) { return t + "0999\t999\tgirl\t你好\n"; },
              "db/guidwords.table: row 0999: guanka \"999\" is not a level"}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

// The same base line for every check, with sounds, scenes, fonts and pictures linked in. Tests
// below that use a whole copy build on it.
TEST(ContentCheck, WholeShippedPackHasNoProblem) {
    ContentCopy copy(true);
    EXPECT_EQ(joinLines(copy.problems()), "");
}

// The old two-column layout of theme 1 put the stars of each station under
// the circle of the one above; the check measures the real pictures.
TEST(ContentCheck, StationsCoveringAStationASignOrADoorAreReported) {
    // A station, the place to move it to and the report wanted. The row in the report need not be
    // the one moved: station 121 is shifted, but the overlap is listed under row 120.
    struct Move {
        const char *id, *x, *y, *expected;
    };
    for (const Move& m : {Move{"121", "150", "220", "row 120: station overlaps station 121"},
                          Move{"101", "482", "150", "row 101: station overlaps station 102"},
                          Move{"122", "760", "250", "row 122: station covers the sign board of theme 3"},
                          Move{"127", "870", "140", "row 127: station overlaps the door of hidden level 126"},
                          Move{"126", "800", "120", "row 126: station covers the sign board of theme 3"}}) {
        // Adds the id to any failure message, since all moves share the same expectation line.
        SCOPED_TRACE(m.id);
        // A fresh copy for each move, so that a station moved earlier cannot cause or hide the
        // next overlap.
        ContentCopy copy(true);
        // Both coordinates change in one edit. The lambda may capture by reference because edit
        // calls it before returning.
        copy.edit("db/guanka.table", [&](std::string t) { return setCell(setCell(t, m.id, "x", m.x), m.id, "y", m.y); });
        std::string lines = joinLines(copy.problems());
        EXPECT_NE(lines.find(std::string("db/guanka.table: ") + m.expected), std::string::npos) << lines;
    }
}

// The plain star and the glowing star of the sky theme are one picture to a
// player: under two names, asking for one costs the seconds of a wrong tap
// on the other. Their own names must match wherever a level draws both.
TEST(ContentCheck, LookAlikePicturesUnderDifferentNamesAreReported) {
    ContentCopy copy(true);
    // Gives row 690 a first name of its own while its groups stay, so the two look-alike pictures
    // no longer answer to the same name.
    copy.edit("db/item.table", [](std::string t) { return setCell(t, "690", "targets", "亮星,天空,太空"); });
    const std::string lines = joinLines(copy.problems());
    // The pair is listed under row 347, the partner, although row 690 was edited.
    EXPECT_NE(lines.find("db/item.table: row 347: picture looks like row 690's"), std::string::npos) << lines;
    EXPECT_NE(lines.find("answers to \"星星\", not \"亮星\"; level"), std::string::npos) << lines;
    // The opposite check: a comparison that is too generous would also match pictures that merely
    // share colours or a rough shape.
    EXPECT_EQ(lines.find("row 197: picture looks like"), std::string::npos) << "a swan is not a cloud:\n" << lines;
}

TEST(ContentCheck, MissingFilesTheCodeNamesAreReported) {
    // The three folders touched below are real copies; through links the removals would hit the
    // shipped files.
    ContentCopy copy(true, {"sound", "Scenebook", "sbResources"});
    copy.remove("sound/effects/find_right.mp3");
    // This one removal must give two reports: the missing scene file itself, and the row of
    // db/sbi.table that still names it.
    copy.remove("Scenebook/Effect/fire/flameEffects.sbi");
    copy.remove("sbResources/ReceiveRewardsDialog/leifeng.png");
    // The file keeps its name and ending but holds other bytes, so the check has to look at the
    // content to notice.
    copy.edit("sound/effects/find_wrong.mp3", [](std::string) { return std::string("RIFF....WAVE"); });
    std::string lines = joinLines(copy.problems());
    EXPECT_NE(lines.find("sound/effects/find_right.mp3: missing (sound)"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Scenebook/Effect/fire/flameEffects.sbi: missing (scene file"), std::string::npos) << lines;
    EXPECT_NE(lines.find("db/sbi.table: Effect/fire/flameEffects.sbi: names a scene file that does not exist"),
              std::string::npos) << lines;
    EXPECT_NE(lines.find("sbResources/ReceiveRewardsDialog/leifeng.png: missing (reward picture)"), std::string::npos)
        << lines;
    EXPECT_NE(lines.find("sound/effects/find_wrong.mp3: not an MP3 file"), std::string::npos) << lines;
}

// Puts many independent faults into one copy and runs the checks once, because a whole run is
// costly. Each fault sits on its own key, row or scene file so that none hides another. A new one
// should keep to that.
TEST(ContentCheck, SceneLengthsTextsAndTheRewardDialogAreHeldToTheCode) {
    // The folder ini is copied in any case; Scenebook has to be named because scene files are
    // rewritten below.
    ContentCopy copy(true, {"Scenebook"});
    copy.edit("db/sbi.table", [](std::string t) {
        std::size_t at = t.find("lianji.sbi\t");
        // The extra 1 takes the newline along, so no blank line stays in the table.
        return t.erase(at, t.find('\n', at) - at + 1);
    });
    copy.edit("db/sbi.table", [](std::string t) { return setCell(t, "smoke.sbi", "frames", "90"); });
    copy.edit("Scenebook/ReceiveRewardsDialog.sbi", [](std::string t) {
        // Changes one letter of the member name, so the scene is still well formed and the only
        // thing wrong is the name the code looks for.
        const std::string member = "\"goodsPH\"";
        return t.replace(t.find(member), member.size(), "\"goodsPX\"");
    });
    copy.edit("ini/lang.zh.kv", [](std::string t) {
        std::size_t at = t.find("getgift_leifeng = ");
        return t.erase(at, t.find('\n', at) - at + 1);
    });
    copy.edit("ini/lang.zh.kv", [](std::string t) {
        const std::string line = "PassEvaluationDialog_Time = ";
        // Moves past the key and " = " to the first character of the value; the replacement then
        // runs up to the newline. The new text has no blank left where the dialog draws its
        // number.
        std::size_t at = t.find(line) + line.size();
        return t.replace(at, t.find('\n', at) - at, "剩余时间一共有几秒");
    });
    copy.edit("ini/lang.zh.kv", [](std::string t) {
        // Blank where the theme name goes, but one character too narrow for a four-character name.
        const std::string line = "NewThemeOpenBox_InfoTTF1 = ";
        std::size_t at = t.find(line) + line.size();
        return t.replace(at, t.find('\n', at) - at, "来到\u3000\u3000\u3000\u3000新物品\u3000\u3000个等你");
    });
    // The 15 characters replaced are just "Common_OkBtn = ", so the old value stays behind the new
    // words. Five added characters and the two already there make the 7 in the expected line.
    copy.edit("ini/lang.zh.kv", [](std::string t) { return t.replace(t.find("Common_OkBtn = "), 15, "Common_OkBtn = 好的就这样"); });
    copy.edit("ini/lang.zh.kv", [](std::string t) {
        std::size_t at = t.find("cang = ");
        // Position 7 is right behind "cang = ". The character put there is U+9F98, which the
        // game's font does not have.
        return t.insert(at + 7, "龘");
    });
    copy.edit("Scenebook/Effect/eye/sharpEyes.sbi", [](std::string t) {
        // The 12 characters are the length of "loop": true with its quotes. Without the loop the
        // scene stops after one run while it is still on screen.
        return t.replace(t.find("\"loop\": true"), 12, "\"loop\": false");
    });
    // Swaps in a small valid scene whose clock grows from half to full size in 0.8 s. Its last key
    // leaves the clock in plain view, which is what the check must object to for a scene that is
    // never removed.
    copy.edit("Scenebook/Effect/TimeFly/timeMachine.sbi", [](std::string) {
        return std::string(R"({"version": 1, "root": {"type": "layer", "children": [
            {"type": "sprite", "name": "clock", "file": "FindCore/clock.png"}]},
            "timeline": {"length": 0.8, "tracks": [
            {"node": "clock", "property": "scale", "keys": [{"time": 0, "value": 0.5}, {"time": 0.8, "value": 1}]}]}})");
    });
    // One run collects the reports for all edits above. Each expectation searches the whole text,
    // so the order of the reports does not matter.
    std::string lines = joinLines(copy.problems());
    EXPECT_NE(lines.find("Scenebook/Effect/eye/sharpEyes.sbi: stays on screen with nothing restarting it"),
              std::string::npos) << lines;
    EXPECT_NE(lines.find("Scenebook/Effect/TimeFly/timeMachine.sbi: is never removed: it must end invisible"),
              std::string::npos) << lines;
    EXPECT_NE(lines.find("fonts/cartoon.ttf: U+9F98: missing, used by ini/lang.zh.kv key cang"), std::string::npos)
        << lines;
    EXPECT_NE(lines.find("db/sbi.table: lianji.sbi: no length"), std::string::npos) << lines;
    EXPECT_NE(lines.find("ini/lang.zh.kv: key PassEvaluationDialog_Time: no blank at 73 %"), std::string::npos) << lines;
    EXPECT_NE(lines.find("ini/lang.zh.kv: key NewThemeOpenBox_InfoTTF1: no blank at 30 % of the text wide enough"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("ini/lang.zh.kv: key Common_OkBtn: 7 characters where 3 fit"), std::string::npos) << lines;
    EXPECT_NE(lines.find("db/sbi.table: smoke.sbi: frames 90 but the file runs"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Scenebook/ReceiveRewardsDialog.sbi: no node with member \"goodsPH\""), std::string::npos)
        << lines;
    EXPECT_NE(lines.find("ini/lang.zh.kv: key getgift_leifeng: missing or empty"), std::string::npos) << lines;
}

// Replaces the text of `key` in a key-value file's text (the key must be there).
std::string setText(std::string text, const std::string& key, const std::string& value) {
    const std::string line = key + " = ";
    // The newline in front ties the match to the start of a line, so a longer key with the same
    // ending is not taken by mistake. For the same reason a key on the very first line is not
    // found.
    std::size_t at = text.find("\n" + line);
    EXPECT_NE(at, std::string::npos) << key;
    // Steps over that newline, the key and " = ", so that only the value up to the next newline is
    // replaced.
    at += 1 + line.size();
    return text.replace(at, text.find('\n', at) - at, value);
}

// Removes the key's whole line; as in setText, the key must not be on the first line.
std::string dropKey(std::string text, const std::string& key) {
    std::size_t at = text.find("\n" + key + " = ");
    EXPECT_NE(at, std::string::npos) << key;
    // Starts behind the newline that was matched and takes the line's own newline as well. In "\nk
    // = v\n" the match is at 0 and the next newline at 6, so 6 characters go and the first newline
    // stays to end the line before.
    return text.erase(at + 1, text.find('\n', at + 1) - at);
}

TEST(ContentCheck, EveryLanguageHasEveryTextAndEachFitsTheBoxItIsDrawnIn) {
    // No folder needs to be named here: the edits touch ini alone, which is always a real copy,
    // while the rest is linked for measuring the texts.
    ContentCopy copy(true);
    copy.edit("ini/lang.en.kv", [](std::string t) {
        t = dropKey(t, "Common_AgainBtn");
        t = dropKey(t, "name.苹果");
        // The new text is short enough but has lost its #num#, so the number would have no place
        // to go.
        t = setText(t, "pc_error_less", "Only a few wrong taps");
        t = setText(t, "Common_OkBtn", "Okay then, off we go together");
        t = setText(t, "loadingtips3", "Clock pictures give you more time, so keep an eye out for them and tap every one "
                                       "you see before the round is over");
        return setText(t, "NewThemeOpenBox_InfoTTF2", "15% harder, and bigger rewards!");
    });
    // Chinese is held to the same limits: this tip is made too long, although the Chinese file is
    // the one the other language is compared with.
    copy.edit("ini/lang.zh.kv", [](std::string t) {
        return setText(t, "loadingtips5", "着火了？火焰会烧掉附近的干扰物，烧得越多越好，快去找一找哪里还有火苗吧，找到了记得点一下哦，"
                                          "不然它就灭了");
    });
    const std::string lines = joinLines(copy.problems());
    // The fragments end before the rest of the report line, so a slightly different measured width
    // does not break the test. Each is searched for separately and printed with the full report if
    // it is absent.
    for (const char* expected : {
             "ini/lang.en.kv: key Common_AgainBtn: missing (the Chinese file has it)",
             "ini/lang.en.kv: key name.苹果: missing (a name of item",
             "ini/lang.en.kv: key pc_error_less: lacks the placeholder #num#",
             "ini/lang.en.kv: key Common_OkBtn: \"Okay then, off we go together\" is",
             "even at 70 % it overflows its button",
             "ini/lang.en.kv: key loadingtips3: \"Clock pictures",
             "ini/lang.zh.kv: key loadingtips5: \"着火了",
             "ini/lang.en.kv: key NewThemeOpenBox_InfoTTF2: the value at 23 % of the text does not land on blank",
         })
        EXPECT_NE(lines.find(expected), std::string::npos) << expected << "\n" << lines;
    // Guards against a check that is too strict: find_count was not edited, so neither language
    // may have a report about it.
    EXPECT_EQ(lines.find("key find_count"), std::string::npos) << "the round's asks fit in both languages\n" << lines;
}
