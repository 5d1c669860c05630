/*
 * Holds the level table and the theme table of the content pack against the rules the map and the
 * rounds depend on, and records what breaks them as problems instead of stopping at the first. The
 * level check copies the rows into a map ordered by id, then tests the ids the game relies on,
 * every level by itself, the chain of nextid links and the stations on the map. These steps share
 * that map and the picture pools, so both are built before the first step runs. The theme check
 * stands alone and reads the level table just to learn which themes carry traffic levels.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Checks.h"
#include "Pools.h"
#include "data/GuanKa.h"
#include "data/T_String.h"

namespace {

const std::string kFile = "db/guanka.table";
// These ids must exist with caty "trans"; other levels may be of that caty too.
const std::vector<std::string> kTrafficStops = {"150", "332", "425", "560", "713"};
const std::set<std::string> kModes = {"normal", "gift", "clear", "line", "security", "number"};
const std::set<std::string> kCatys = {"main", "hidden", "trans"};
const std::set<std::string> kConditions = {"right_times_in_seconds", "right_in_seconds", "error_less", "use_daoju"};
// Exempt from the three-digit id rule, the main path and the station checks.
const std::set<std::string> kBattleLevels = {"8888", "9999"};
// Sign boards of the map panels (x, y, width, height in panel points): a tap there opens the story.
const std::map<std::string, std::array<int, 4>> kSignBoards = {
    {"1", {149, 117, 214, 300}}, {"2", {420, 190, 293, 239}}, {"3", {704, 189, 188, 214}}, {"4", {276, 33, 218, 119}},
    {"5", {132, 186, 161, 164}}, {"6", {191, 107, 240, 202}}, {"7", {228, 182, 139, 160}}, {"8", {134, 96, 189, 245}},
    {"9", {217, 109, 254, 225}}, {"10", {24, 139, 326, 230}}};
// One board screen is 40 x 17 cells; five passes fill most of it.
constexpr double kCellsPerScreen = 40 * 17;

// The largest weight a draw may have: sums of many stay far inside an int.
constexpr long long kMaxWeight = 1000000;

// Sane ranges of the level numbers the round does arithmetic with.
struct Range {
    const char* column;
    long long lo, hi;
};
constexpr Range kLevelRanges[] = {
    {"seconds", 1, 3600},        {"targettotal", 1, 1000},      {"wujiannumber", 1, 10000},
    {"star1", 0, 1000000},       {"star2", 0, 1000000},         {"star3", 0, 1000000},
    {"needKey", 0, 99},          {"needGold", 0, 100000000},    {"theme_product_parameter", 0, 10000},
};
// Part of the board's cells that the estimates count as covered: 680 cells times 0.8 gives 544 per
// screen.
constexpr double kFillShare = 0.8;

// One row with its most used cells taken out. The row pointer leads into the table held by the
// content data, so that table must stay in place while the check runs.
struct Level {
    std::string id;
    const T_Txt_DB::Row* row;
    std::string mode, caty, theme;
    // Category to draw weight; an empty cell gives an empty map, which the board check reports as
    // having no positive weight.
    std::map<std::string, int> gailv;
};

// Digits only: an empty text, a sign or a space fails. Length is not limited, so callers that
// convert the text must cope with huge values.
bool isNumber(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

class LevelCheck {
public:
    // The pools are built here once, since building them for each level would repeat the same
    // work.
    explicit LevelCheck(ContentData& data) : data_(data), pools_(buildPools(data)) {}

    // The map must be complete before any check starts, because a level's nextid may name a row
    // that comes later in the table.
    void run() {
        const auto& rows = data_.table("guanka");
        for (const auto& [id, row] : rows)
            levels_[id] = {id, &row, cell(row, "mode"), cell(row, "caty"), cell(row, "theme"),
                           cell(row, "gailv").empty() ? std::map<std::string, int>{}
                                                      : T_String::string2map_int(cell(row, "gailv"))};
        checkFixedFacts();
        for (auto& [id, level] : levels_) checkLevel(level);
        checkMainPath();
        checkStations();
    }

private:
    void problem(const std::string& id, const std::string& what) { data_.problem(kFile, "row " + id, what); }

    // Tests levels that must be there whatever else the table holds. A missing id gets one message
    // and a wrong caty another, with the role telling why the id matters.
    void checkFixedFacts() {
        auto need = [&](const std::string& id, const std::string& caty, const std::string& role) {
            auto it = levels_.find(id);
            if (it == levels_.end()) problem(id, "missing (" + role + ")");
            else if (it->second.caty != caty) problem(id, role + " must have caty \"" + caty + "\"");
        };
        // Every three-digit id is tried, not just those in the table, so that a missing head or
        // tail level is noticed as well.
        for (int first = 101; first < 1000; ++first) {
            std::string id = std::to_string(first);
            if (GuanKa::isHead(id)) {
                need(id, "main", "first level of a theme");
                // The count comes first because operator[] would add an empty level with a null
                // row, and the later loop over all levels would then follow that null pointer.
                if (levels_.count(id) && levels_[id].mode == "gift") problem(id, "a theme's first level cannot be a gift level");
            }
            if (GuanKa::isTail(id)) {
                need(id, "main", "last level of a theme");
                if (levels_.count(id) && levels_[id].mode == "gift") problem(id, "a theme's last level cannot be a gift level");
            }
        }
        for (const auto& id : GuanKa::get_hide()) need(id, "hidden", "hidden level");
        for (const auto& id : kTrafficStops) need(id, "trans", "traffic stop");
        if (!levels_.count("8888")) problem("8888", "missing (the online battle level)");
        else if (cellNumber(*levels_["8888"].row, "targettotal") != 9) problem("8888", "the battle level must have targettotal 9");
        // Kept in one variable so that begin() and end() in the search below belong to the same
        // list.
        const std::vector<std::string> hidden = GuanKa::get_hide();
        for (const auto& [id, level] : levels_)
            if (level.caty == "hidden" && std::find(hidden.begin(), hidden.end(), id) == hidden.end())
                problem(id, "hidden level with an id that has no door (only 126, 216, 345, 445, 591, 686)");
    }

    // The normal pool once the level's theme is reached (kept per theme: many levels share it).
    const std::vector<std::string>& normalPool(const Level& level) {
        int theme = std::atoi(level.theme.c_str());
        // The cache key is the theme as a number, and a text without one counts as 0. The returned
        // reference stays good when other themes are added later, since a std::map does not move
        // its entries.
        auto it = normalByTheme_.find(theme);
        if (it == normalByTheme_.end()) it = normalByTheme_.emplace(theme, pools_.normalUpTo(theme)).first;
        return it->second;
    }

    // Three ways to find a pool: "theme" means the pictures of the level's own theme, "normal" the
    // pool that grows with the theme number, and any other category is looked up by its name. A
    // category without a pool counts as empty, not as an error of its own.
    bool poolFilled(const std::string& caty, const Level& level) {
        if (caty == "theme") return pools_.byTheme.count(level.theme) && !pools_.byTheme.at(level.theme).empty();
        if (caty == "normal") return !normalPool(level).empty();
        auto it = pools_.byCaty.find(caty);
        return it != pools_.byCaty.end() && !it->second.empty();
    }

    // Covers what a level pays out and what it costs to open. The rules differ by kind: a gift
    // level may not have a fixed gift and its randgift is not judged here, while a hidden level
    // needs both a price in keys and a gift.
    void checkRewards(const Level& level) {
        const auto& row = *level.row;
        const std::string& gift = cell(row, "gift");
        if (!gift.empty()) {
            for (const auto& piece : T_String::split(gift, ',')) {
                // "gold:50" passes with the colon at 4 and the amount 50. "gold", ":50" and
                // "gold:0" are all reported.
                std::size_t colon = piece.find(':');
                if (colon == std::string::npos || colon == 0 || std::atoi(piece.c_str() + colon + 1) <= 0)
                    problem(level.id, "gift piece \"" + piece + "\" is not kind:amount with an amount above 0");
            }
            if (level.mode == "gift") problem(level.id, "gift level with a fixed gift (the reward games would hand that out)");
        }
        const std::string& randgift = cell(row, "randgift");
        if (!randgift.empty() && level.mode != "gift") {
            long long total = 0;  // wide: the weights come from the table as they stand
            for (const auto& piece : T_String::split(randgift, ',')) {
                std::vector<std::string> parts = T_String::split(piece, ':');
                if (parts.size() != 3 || parts[0].empty() || !isNumber(parts[1]) || !isNumber(parts[2])) {
                    problem(level.id, "randgift piece \"" + piece + "\" is not type:count:weight");
                    continue;
                }
                // The digits test above rules out negative weights. A number too long for the type
                // becomes the largest long long, which the limit below catches before anything is
                // added.
                const long long weight = std::strtoll(parts[2].c_str(), nullptr, 10);
                if (weight <= 0) problem(level.id, "randgift piece \"" + piece + "\" has no weight");
                // A weight above the whole is wrong on its own, and adding
                // it could run past what the total holds.
                if (weight > 1000) {
                    problem(level.id, "randgift piece \"" + piece + "\" weighs more than the whole 1000");
                    continue;
                }
                // Pieces skipped above are missing from the sum, so one bad piece usually brings a
                // second message about the total. "a:1:600,b:2:400" adds up to 1000 and passes.
                total += weight;
            }
            if (total != 1000) problem(level.id, "randgift weights add up to " + std::to_string(total) + ", not 1000");
        }
        // Equal steps are allowed, so 5, 5, 8 passes and 5, 4, 8 does not.
        int star1 = cellNumber(row, "star1"), star2 = cellNumber(row, "star2"), star3 = cellNumber(row, "star3");
        if (!(star1 <= star2 && star2 <= star3)) problem(level.id, "star1-3 gold is not ascending");
        if (level.caty == "hidden") {
            if (cellNumber(row, "needKey") <= 0) problem(level.id, "hidden level without needKey");
            if (gift.empty()) problem(level.id, "hidden level without a gift (its door shows the prize)");
        }
        if (level.mode == "gift") {
            // Without a max_gold entry the limit is 0, and any needGold above 0 is reported.
            int maxGold = std::atoi(data_.kv("config_all").count("max_gold") ? data_.kv("config_all").at("max_gold").c_str() : "0");
            if (cellNumber(row, "needGold") > maxGold) problem(level.id, "needGold above max_gold (never re-openable)");
        }
    }

    // The caller passes the number of target columns its mode takes in the top bar: one for
    // security and number levels, targetnumber for the others. The conditions have to fit into
    // what is left of the three.
    void checkConditions(const Level& level, int slots) {
        const auto& row = *level.row;
        int count = 0;
        for (int n = 1; n <= 2; ++n) {
            const std::string k = std::to_string(n);
            const std::string& name = cell(row, "sub_condition_k" + k);
            if (name.empty()) continue;
            // Counted before the name is checked, so an unknown condition still takes up a column.
            // Two target slots and two conditions make 4 and are reported.
            ++count;
            int num = cellNumber(row, "sub_condition_v" + k + "_num");
            int time = cellNumber(row, "sub_condition_v" + k + "_time");
            if (!kConditions.count(name)) {
                problem(level.id, "unknown condition \"" + name + "\"");
                continue;
            }
            if ((name == "right_in_seconds" || name == "right_times_in_seconds") && time <= 0)
                problem(level.id, "condition " + name + " without seconds (sub_condition_v" + k + "_time)");
            if ((name == "right_times_in_seconds" || name == "use_daoju") && num <= 0)
                problem(level.id, "condition " + name + " without a count (sub_condition_v" + k + "_num)");
            // A count of 0 is accepted here, unlike for the conditions above that need something
            // to count.
            if (name == "error_less" && num < 0) problem(level.id, "condition error_less with a negative count");
        }
        if (slots + count > 3)
            problem(level.id, "top bar overflows: " + std::to_string(slots) + " target slots and " +
                                  std::to_string(count) + " conditions in 3 columns");
    }

    // Rules for all modes come first, then each mode takes its own way. Security levels leave
    // before the draw weights are looked at and number levels before the test for clear levels.
    // Each way out must call checkConditions itself, or the top bar of that mode goes untested.
    void checkBoard(const Level& level) {
        const auto& row = *level.row;
        const std::string& id = level.id;
        int seconds = cellNumber(row, "seconds");
        int number = cellNumber(row, "targetnumber");
        int total = cellNumber(row, "targettotal");
        int pieces = cellNumber(row, "wujiannumber");
        if (seconds <= 0) problem(id, "seconds must be above 0");
        // Read as long long because strtoll stops at the limits of its type: an absurdly long
        // number is still out of range here instead of wrapping into it. Empty cells are passed
        // over.
        for (const auto& range : kLevelRanges) {
            if (!row.count(range.column) || cell(row, range.column).empty()) continue;
            const long long v = std::strtoll(cell(row, range.column).c_str(), nullptr, 10);
            if (v < range.lo || v > range.hi)
                problem(id, std::string(range.column) + " " + cell(row, range.column) + " outside " +
                                std::to_string(range.lo) + "-" + std::to_string(range.hi));
        }
        if (total < 1) problem(id, "targettotal must be at least 1");
        for (const char* column : {"product_property_parameter", "product_property_number_parameter"}) {
            int v = cellNumber(row, column);
            if (v < 0 || v > 2000) problem(id, std::string(column) + " outside 0-2000");
        }
        if (level.mode == "security") {
            // A cell without a leading number reads as 0 and is reported too.
            if (std::strtod(cell(row, "moveSpeed").c_str(), nullptr) <= 0) problem(id, "security level with moveSpeed 0 (no bag ever arrives)");
            if (pools_.security.empty()) problem(id, "security level but no item has is_security 1");
            if (pools_.contraband.empty()) problem(id, "security level but no contraband item");
            checkConditions(level, 1);
            return;
        }
        if (number < 1 || number > 3) problem(id, "targetnumber must be 1-3 (there are three slots)");
        if (pieces < 1) problem(id, "wujiannumber must be at least 1");
        long long total_weight = 0;  // wide: weights near the int limit must not wrap
        for (const auto& [caty, weight] : level.gailv) {
            if (caty.empty() || caty.find(' ') != std::string::npos)
                problem(id, "gailv category \"" + caty + "\" (no spaces in colon lists)");
            if (weight < 0) problem(id, "gailv weight of " + caty + " below 0");
            if (weight > kMaxWeight)
                problem(id, "gailv weight of " + caty + " above " + std::to_string(kMaxWeight));
            // Negative weights are reported but not added, so they cannot cancel out good ones. A
            // weight of 0 draws nothing, and its pool may therefore be empty.
            if (weight > 0) {
                total_weight += weight;
                if (!poolFilled(caty, level)) problem(id, "gailv draws \"" + caty + "\" but that pool is empty");
            }
        }
        if (total_weight <= 0) problem(id, "gailv has no positive weight");
        // Exactly 1000 is asked for; this also decides which pool the replacements for found
        // pictures come from.
        bool line = level.gailv.count("line") && level.gailv.at("line") == 1000;
        if (level.mode == "line" && !line) problem(id, "line level without line:1000 in gailv");
        // Number levels are left out of this test. For the others the line pool or the theme's
        // normal pool must have something to put in a found picture's place.
        if (level.mode != "number") {
            const std::vector<std::string>& replacements = line ? pools_.byCaty["line"] : normalPool(level);
            if (replacements.empty()) problem(id, std::string("no ") + (line ? "line" : "normal") + " pictures to replace found ones");
        }
        if (cellNumber(row, "theme_product_parameter") > 0 &&
            (!pools_.mustByTheme.count(level.theme) || pools_.mustByTheme.at(level.theme).empty()))
            problem(id, "theme_product_parameter above 0 but theme " + level.theme + " has no \"must\" items");
        // Dividing by 22.0 keeps the fraction for ceil: 22 pieces make 1 screen, 23 make 2. A
        // whole-number division would round down first.
        double screens = std::ceil(pieces / 22.0);
        if (level.mode == "number") {
            // The chance that one drawn picture is a number: each category's part of the total
            // weight times the part of its pool that has is_number filled in. Weights 600 and 400
            // with no numbers in the first pool and half in the second give 0.4 * 0.5 = 0.2.
            double share = 0;
            for (const auto& [caty, weight] : level.gailv) {
                auto pool = pools_.byCaty.find(caty);
                if (pool == pools_.byCaty.end() || total_weight <= 0 || weight <= 0) continue;
                int numbers = 0;
                for (const auto& itemId : pool->second)
                    if (!cell(data_.table("item").at(itemId), "is_number").empty()) ++numbers;
                share += double(weight) / total_weight * numbers / pool->second.size();
            }
            // The size of the single item 20 stands for all number pictures. With a share of 0.2,
            // one screen and 20 cells a picture this gives 0.2 * 680 * 0.8 / 20 = 5.44, which is
            // reported; two screens give 10.88 and pass.
            double cells = pools_.meanCells(data_, {"20"});
            double expected = cells > 0 ? share * kCellsPerScreen * screens * kFillShare / cells : 0;
            if (expected < 6)
                problem(id, "number level would hold about " + std::to_string(int(expected)) +
                                " number pictures; at least two must always be on the board");
            checkConditions(level, 1);
            return;
        }
        if (level.mode == "clear") {
            // Found pictures leave holes: the first board must hold the whole total, with room to spare.
            const std::vector<std::string>& normal = normalPool(level);
            // With 44 pieces (2 screens) and 20 cells a picture, 680 * 2 * 0.8 / 20 gives about 54
            // pictures. If half of them are ranked, 27.2 remain and the limit is 10.88, so a total
            // of 10 passes and 11 is reported. A mean of 0 cells gives 0 pictures, and then any
            // total above 0 is reported.
            double cells = pools_.meanCells(data_, normal);
            double pictures = cells > 0 ? kCellsPerScreen * screens * kFillShare / cells : 0;
            double ranked = pictures * pools_.rankedShare(data_, normal);
            if (total > 0.4 * ranked)
                problem(id, "clear level asks for " + std::to_string(total) + " of about " +
                                std::to_string(int(ranked)) + " ranked pictures (keep it within 40 %)");
        }
        checkConditions(level, number);
    }

    // Tests what can be said of one row and the row it names next, then hands over to the reward
    // and board checks. A bad caty, mode or theme does not end the work, so later messages may
    // follow from the first.
    void checkLevel(const Level& level) {
        const auto& row = *level.row;
        if (!kCatys.count(level.caty)) problem(level.id, "caty \"" + level.caty + "\" is not main, hidden or trans");
        if (!kModes.count(level.mode)) problem(level.id, "unknown mode \"" + level.mode + "\"");
        if (!data_.table("theme").count(level.theme)) problem(level.id, "theme \"" + level.theme + "\" is not in db/theme.table");
        // Byte order equals number order only while all ids have the same length: "1000" would
        // sort before "101". The search for the last level and the little-map bands both rely on
        // that order.
        if (!kBattleLevels.count(level.id) && !(isNumber(level.id) && level.id.size() == 3))
            problem(level.id, "level ids are three digits (rows are walked in byte order)");
        const std::string& next = cell(row, "nextid");
        if (!next.empty()) {
            if (!levels_.count(next)) problem(level.id, "nextid \"" + next + "\" is not a level");
            else if (levels_.at(next).caty == "hidden") problem(level.id, "nextid leads into hidden level " + next);
        }
        if (level.caty == "trans" && level.mode != "security") problem(level.id, "traffic levels are security levels");
        if (level.mode == "gift" && !next.empty() && levels_.count(next) && levels_.at(next).mode == "gift")
            problem(level.id, "two gift levels in a row");
        checkRewards(level);
        checkBoard(level);
    }

    // Finds loops, early ends and levels left off the path. A loop or an early end returns at
    // once, because the walk is then incomplete and each level behind the break would be reported
    // as well.
    void checkMainPath() {
        // From 101 along nextid: every level reached names the next one, up to the last row.
        std::set<std::string> seen;
        std::string at = "101";
        std::string last;
        // The map runs in ascending id order, so the value left at the end is the highest id that
        // is neither a battle nor a hidden level.
        for (const auto& [id, level] : levels_)
            if (!kBattleLevels.count(id) && level.caty != "hidden") last = id;
        while (!at.empty()) {
            if (!levels_.count(at)) break;  // reported by the row's own nextid check
            // insert gives false on the second visit to an id. Without this stop a circle of
            // nextid links would keep the walk going forever.
            if (!seen.insert(at).second) {
                problem(at, "the main path loops back here");
                return;
            }
            const std::string& next = cell(*levels_[at].row, "nextid");
            if (next.empty() && at != last) {
                problem(at, "nextid empty on the main path (only the last level may end it)");
                return;
            }
            at = next;
        }
        for (const auto& [id, level] : levels_)
            if (!kBattleLevels.count(id) && level.caty != "hidden" && !seen.count(id))
                problem(id, "not on the main path from 101");
        if (!seen.count("305")) problem("305", "the main path from 101 does not reach 305");
    }

    // Decides which levels stand on the map as stations of their own and tests their places, for
    // themes up to 10. In a big-map theme the ordinary levels need no x and y; they are gathered
    // into a band instead and tested for their order.
    void checkStations() {
        const auto& themes = data_.table("theme");
        std::string lastTrafficTheme;
        std::map<std::string, std::vector<std::string>> band;  // big-map theme -> its little-map levels
        for (const auto& [id, level] : levels_) {
            if (kBattleLevels.count(id) || std::atoi(level.theme.c_str()) > 10) continue;
            auto theme = themes.find(level.theme);
            bool bigMap = theme != themes.end() && cell(theme->second, "inbigmap") == "show";
            bool station = true;
            if (level.caty == "trans") {
                // Of several traffic levels in a row with the same theme, only the first needs a
                // place. For themes 3, 3, 4 in id order the first and the third are tested.
                station = lastTrafficTheme != level.theme;
                lastTrafficTheme = level.theme;
            } else if (bigMap && level.caty != "hidden") {
                band[level.theme].push_back(id);
                station = false;
            }
            if (!station) continue;
            const std::string& x = cell(*level.row, "x");
            const std::string& y = cell(*level.row, "y");
            if (x.empty() || y.empty()) {
                problem(id, "station without x and y");
                continue;
            }
            // A level whose theme has no row gets width 0, so no x can lie inside the panel and
            // the station is reported.
            int width = theme == themes.end() ? 0 : cellNumber(theme->second, "width");
            int px = std::atoi(x.c_str()), py = std::atoi(y.c_str());
            if (px < 20 || px > width - 20 || py < 40 || py > 400)
                problem(id, "station (" + x + ", " + y + ") outside its panel or under the top bar");
            auto board = kSignBoards.find(level.theme);
            if (board != kSignBoards.end()) {
                const auto& [bx, by, bw, bh] = board->second;
                // The board is widened by 20 points on each side. For theme 1 that bars x from 130
                // to 382 together with y from 98 to 436; a station at x 129 is still allowed.
                if (px > bx - 20 && px < bx + bw + 20 && py > by - 20 && py < by + bh + 20)
                    problem(id, "station (" + x + ", " + y + ") on the theme's sign board");
            }
        }
        for (const auto& [theme, ids] : band) {
            // The band is the main path from the theme's head to its tail, the tail last.
            for (std::size_t k = 0; k + 1 < ids.size(); ++k)
                if (cell(*levels_[ids[k]].row, "nextid") != ids[k + 1])
                    problem(ids[k], "little-map level whose nextid is not the next point of its band");
            if (!ids.empty() && !GuanKa::isTail(ids.back())) problem(ids.back(), "a big-map theme's band must end at its last level");
            if (!ids.empty() && levels_[ids.back()].mode == "gift") problem(ids.back(), "the last little-map station cannot be a gift level");
        }
    }

    ContentData& data_;
    ItemPools pools_;
    // Ordered by id as text. Look an id up with count or find before using operator[], which would
    // add a level without a row.
    std::map<std::string, Level> levels_;
    std::map<int, std::vector<std::string>> normalByTheme_;
};

}  // namespace

void checkLevels(ContentData& data) { LevelCheck(data).run(); }

// Walks themes 1 to 20 by number, not in table order, because each panel must begin where the ones
// before it end. Text order would put "10" before "2" and spoil the running sum.
void checkThemes(ContentData& data) {
    const std::string file = "db/theme.table";
    const auto& themes = data.table("theme");
    const auto& levels = data.table("guanka");
    std::set<std::string> trafficThemes;
    // A theme needs a vehicle colour and a ticket as soon as one traffic level names it.
    for (const auto& [id, row] : levels)
        if (cell(row, "caty") == "trans") trafficThemes.insert(cell(row, "theme"));
    long long bgx = 0;  // wide: widths are summed as they stand
    for (int t = 1; t <= 20; ++t) {
        const std::string id = std::to_string(t);
        auto it = themes.find(id);
        if (it == themes.end()) {
            data.problem(file, "row " + id, "missing (the map has twenty themes)");
            continue;
        }
        const auto& row = it->second;
        const std::string where = "row " + id;
        int width = cellNumber(row, "width");
        if (width <= 0 || cellNumber(row, "height") <= 0) data.problem(file, where, "width and height must be above 0");
        // Widths of 900, 800 and 700 ask for bgx 0, 900 and 1700. A missing theme adds nothing to
        // the sum, so the panels after it are measured as if it had no width.
        if (cellNumber(row, "bgx") != bgx) data.problem(file, where, "bgx " + cell(row, "bgx") + " should be " + std::to_string(bgx) + " (panels tile)");
        bgx += width;
        const std::string& big = cell(row, "inbigmap");
        if (!big.empty() && big != "show") data.problem(file, where, "inbigmap must be \"show\" or empty");
        if (cell(row, "name").empty()) data.problem(file, where, "no name");
        if (cell(row, "btnColor").empty()) data.problem(file, where, "no btnColor");
        if (trafficThemes.count(id)) {
            if (!isNumber(cell(row, "trafficColor"))) data.problem(file, where, "trafficColor must be a number (it picks the vehicle)");
            if (cell(row, "ticket").empty()) data.problem(file, where, "theme with traffic levels but no ticket");
        }
        if (big == "show" && (cellNumber(row, "mapx") <= 0 || cellNumber(row, "mapx") >= width))
            data.problem(file, where, "big-map marker mapx outside the panel");
    }
    // Finds rows the loop above does not visit. The digits test is needed as well as the range,
    // since atoi reads "7a" as 7.
    for (const auto& [id, row] : themes)
        if (std::atoi(id.c_str()) < 1 || std::atoi(id.c_str()) > 20 || !isNumber(id))
            data.problem(file, "row " + id, "theme ids are 1-20");
}
