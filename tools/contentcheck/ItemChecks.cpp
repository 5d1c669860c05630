/*
 * Checks the item, rank and guide word tables of a content pack against rules the running game
 * depends on. A broken rule goes to data.problem and the check carries on, so one run can list
 * many faults and nothing is changed in the pack. checkItems first collects the pools and the
 * categories levels draw from, then looks at single items, then at the number pictures as a group,
 * and last at the rank names that items are asked for by. checkGuideWords stands apart and needs
 * only the guidwords and guanka tables.
 */
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Checks.h"
#include "Pools.h"
#include "data/GuanKa.h"
#include "data/T_String.h"
#include "round/SpecialItems.h"

namespace {

const std::string kFile = "db/item.table";
// Pictures with a role in the round that only works for a special category.
const std::set<std::string> kSpecialIds(std::begin(SpecialItems::ALL), std::end(SpecialItems::ALL));
const std::set<std::string> kSpecialCatys = {"hao", "huai", "special"};

}  // namespace

// Cross-checks items against the themes, levels, picture files and ranks. The pools and table
// references are fetched once, up front, because nearly each row needs them.
void checkItems(ContentData& data) {
    const auto& items = data.table("item");
    ItemPools pools = buildPools(data);
    const auto& themes = data.table("theme");

    // Categories that at least one level draws with a positive weight. A weight of 0 does not
    // count, so a category switched off that way may still hold security pictures.
    std::set<std::string> usedCatys;
    for (const auto& [id, row] : data.table("guanka"))
        if (!cell(row, "gailv").empty())
            for (const auto& [caty, weight] : T_String::string2map_int(cell(row, "gailv")))
                if (weight > 0) usedCatys.insert(caty);

    for (const auto& [id, row] : items) {
        const std::string where = "row " + id;
        const std::string& caty = cell(row, "caty");
        const std::string& themeId = cell(row, "caty_value");
        // The table size must equal the real PNG size, compared further down.
        int width = cellNumber(row, "width"), height = cellNumber(row, "height");
        if (width < 1 || height < 1) data.problem(kFile, where, "width and height must be at least 1");
        if (height > 350) data.problem(kFile, where, "taller than 350 (never placed)");
        const std::string picture = "Item/" + id + ".png";
        auto size = data.pngSize(picture);
        if (!size) data.problem(picture, "", "missing or not a PNG (item " + id + ")");
        else if (size->first != width || size->second != height)
            data.problem(picture, "", "is " + std::to_string(size->first) + "x" + std::to_string(size->second) +
                                          " but the table says " + std::to_string(width) + "x" + std::to_string(height));

        std::vector<std::string> targets = splitNames(cell(row, "targets"));
        // The set gives exact, untrimmed lookup, so a theme target "cat" does not match a target
        // written " cat". The stray space is reported too.
        std::set<std::string> targetSet(targets.begin(), targets.end());
        for (const auto& name : targets)
            if (name.empty() || name.front() == ' ' || name.back() == ' ')
                data.problem(kFile, where, "target name \"" + name + "\" is empty or has spaces");
        for (const auto& name : splitNames(cell(row, "theme_targets")))
            if (!targetSet.count(name))
                data.problem(kFile, where, "theme target \"" + name + "\" is not in its targets (never findable)");
        if (!cell(row, "theme_targets").empty() && themeId.empty())
            data.problem(kFile, where, "theme_targets without caty_value");
        if (!themeId.empty() && !themes.count(themeId)) data.problem(kFile, where, "caty_value names unknown theme " + themeId);
        if (!themeId.empty() && kSpecialCatys.count(caty))
            data.problem(kFile, where, "theme item with a special category (it would join the normal pool)");
        // A theme item can be asked for whatever its caty; an item without a theme only from the
        // normal and line pools. Such items need at least one ranked target name, while a
        // themeless "hao" picture may go without.
        bool askable = (themeId.empty() && (caty == "normal" || caty == "line")) || !themeId.empty();
        if (askable) {
            bool ranked = std::any_of(targets.begin(), targets.end(), [&](const auto& n) { return pools.ranks.count(n); });
            if (!ranked) data.problem(kFile, where, "no target name ranked in db/d.table (never asked for)");
        }
        bool number = !cell(row, "is_number").empty();
        // Turning the number back into text accepts only the plain spelling: "25" passes, but
        // "025" and "25a" both read as 25 and fail the comparison.
        int idNumber = std::atoi(id.c_str());
        bool numberId = idNumber >= 20 && idNumber <= 30 && std::to_string(idNumber) == id;
        if (number && !numberId) data.problem(kFile, where, "is_number set on a picture that is not 20-30 (leave it empty)");
        // The reverse of the theme rule above: these ids must sit in a special category, and the
        // cells that would give them a second role must be empty. Even "0" in is_contraband is
        // refused here.
        if (kSpecialIds.count(id)) {
            if (!kSpecialCatys.count(caty)) data.problem(kFile, where, "special picture needs caty hao, huai or special");
            if (!themeId.empty() || number || !cell(row, "is_contraband").empty() || !cell(row, "is_security").empty())
                data.problem(kFile, where, "special picture must not be a theme, number, contraband or security item");
        }
        if (SpecialItems::isNeverRotated(id) && width != height)
            data.problem(kFile, where, "never-rotated picture should be square");
        const std::string& contraband = cell(row, "is_contraband");
        // From here on "0" means the same as an empty cell: not contraband.
        bool isContraband = !contraband.empty() && contraband != "0";
        if (isContraband && cell(row, "is_security") == "1")
            data.problem(kFile, where, "contraband marked is_security 1 (a bag could hold two)");
        // Covers both harmless bag contents and contraband. The limits are inclusive, so 520x330
        // fits and 521x330 is reported. A category that levels draw from would bring the picture
        // onto ordinary boards as well.
        if ((isContraband || cell(row, "is_security") == "1")) {
            if (width > 520 || height > 330) data.problem(kFile, where, "security picture larger than a 520x330 bag");
            if (usedCatys.count(caty)) data.problem(kFile, where, "security picture in category \"" + caty + "\" that levels draw");
        }
    }

    // Number pictures: all eleven present, numbered, one footprint.
    std::string firstSize;
    // Walks the ids rather than the rows, so that absent pictures are noticed. A missing one is
    // skipped, and the first one present sets the size for the rest. Sizes are compared as cell
    // text, so "80" and "080" differ.
    for (int n = 20; n <= 30; ++n) {
        const std::string id = std::to_string(n);
        auto it = items.find(id);
        if (it == items.end()) {
            data.problem(kFile, "row " + id, "missing (number levels draw every number picture 20-30)");
            continue;
        }
        if (cell(it->second, "is_number").empty()) data.problem(kFile, "row " + id, "number picture without is_number");
        std::string size = cell(it->second, "width") + "x" + cell(it->second, "height");
        if (firstSize.empty()) firstSize = size;
        else if (size != firstSize)
            data.problem(kFile, "row " + id, "number pictures must share one size (" + size + " vs " + firstSize + ")");
    }

    // Ranks: numeric ids, each name once, the easy ranks 0-3 present for the first levels.
    const std::string dFile = "db/d.table";
    // Maps each name to the row that claimed it first.
    std::map<std::string, std::string> rowOfName;
    for (const auto& [id, row] : data.table("d")) {
        // The order of these tests matters: std::stoi throws on text without digits and on values
        // too large for an int. Checking for digits and for at most four characters first keeps a
        // bad id from ending the run.
        if (id.empty() || !std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; }))
            data.problem(dFile, "row " + id, "id must be a number (the rank is id - 1)");
        else if (id.size() > 4 || std::stoi(id) < 1 || std::stoi(id) > 1000)
            data.problem(dFile, "row " + id, "id outside 1-1000");
        for (const auto& name : splitNames(cell(row, "name"))) {
            if (name.empty() || name.front() == ' ' || name.back() == ' ')
                data.problem(dFile, "row " + id, "name \"" + name + "\" is empty or has spaces");
            // emplace leaves an existing entry alone, so a repeat is reported against the first
            // owner. A name written twice in one row is caught the same way and names its own row.
            auto [it, fresh] = rowOfName.emplace(name, id);
            if (!fresh) data.problem(dFile, "row " + id, "name \"" + name + "\" is also in row " + it->second);
        }
    }
    for (int r = 1; r <= 4; ++r)
        if (!data.table("d").count(std::to_string(r)))
            data.problem(dFile, "row " + std::to_string(r), "missing: levels up to 105 start with ranks 0-3");
}

// Checks that each talk line belongs to a level that can show it, has a speaker and fits the
// bubble.
void checkGuideWords(ContentData& data) {
    const std::string file = "db/guidwords.table";
    const auto& levels = data.table("guanka");
    std::size_t width = 0;
    for (const auto& [id, row] : data.table("guidwords")) {
        const std::string where = "row " + id;
        // The first row sets the width for the others. With mixed widths, byte order would put
        // "10" before "9".
        if (width == 0) width = id.size();
        if (id.size() != width) data.problem(file, where, "ids of one width keep the lines in order");
        const std::string& level = cell(row, "guanka");
        if (!levels.count(level)) data.problem(file, where, "guanka \"" + level + "\" is not a level");
        else if (GuanKa::isHead(level)) data.problem(file, where, "talk on a theme's first level is never shown (the story is)");
        if (cell(row, "person").empty()) data.problem(file, where, "no person");
        const std::string& words = cell(row, "words");
        if (words.empty()) data.problem(file, where, "no words");
        // The bubble holds about three lines of 18 characters at size 22.
        std::size_t characters = 0;
        // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
        // skipped. A Chinese character of three bytes thus adds 1, not 3.
        for (unsigned char c : words) characters += (c & 0xC0) != 0x80;
        if (characters > 54) data.problem(file, where, "words too long for the bubble (" + std::to_string(characters) + " characters, at most 54)");
    }
}
