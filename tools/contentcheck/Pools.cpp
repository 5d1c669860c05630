/*
 * Sorts the item table's ids into pools in one pass, then maps each name in the "d" table to a
 * rank. The list queries take ids from such pools and look their rows up again in the item table,
 * so they should be given the same ContentData that filled the pools. Both averages divide by the
 * full length of the list, so an id without a row counts as zero.
 */
#include "Pools.h"

#include <algorithm>
#include <climits>

#include <cmath>
#include <cstdlib>

#include "data/T_String.h"

std::vector<std::string> splitNames(const std::string& text) {
    return text.empty() ? std::vector<std::string>{} : T_String::split(text, ',');
}

namespace {
// A rank is the "d" row's id - 1, worked out wide and kept to the int range:
// the ids are checked for their range separately.
int rankOf(const std::string& id) {
    // Id "1" gives rank 0; an id that does not start with a number reads as 0 and gives -1.
    const long long rank = std::strtoll(id.c_str(), nullptr, 10) - 1;
    return static_cast<int>(std::clamp<long long>(rank, INT_MIN, INT_MAX));
}
}  // namespace

ItemPools buildPools(ContentData& data) {
    ItemPools pools;
    for (const auto& [id, row] : data.table("item")) {
        const std::string& themeId = cell(row, "caty_value");
        if (!themeId.empty()) {
            pools.byTheme[themeId].push_back(id);
            // Must-have items stay in byTheme as well, so this list is a subset of that one.
            if (!cell(row, "theme_targets").empty()) pools.mustByTheme[themeId].push_back(id);
        } else {
            pools.byCaty[cell(row, "caty")].push_back(id);
        }
        if (cell(row, "is_security") == "1") pools.security.push_back(id);
        const std::string& contraband = cell(row, "is_contraband");
        // Any value but "0" or empty counts here, while security needs exactly "1". Neither
        // depends on the theme, so one id can sit in several pools.
        if (!contraband.empty() && contraband != "0") pools.contraband.push_back(id);
    }
    for (const auto& [id, row] : data.table("d"))
        for (const std::string& name : splitNames(cell(row, "name"))) pools.ranks[name] = rankOf(id);
    return pools;
}

std::vector<std::string> ItemPools::normalUpTo(int theme) const {
    std::vector<std::string> out;
    auto normal = byCaty.find("normal");
    if (normal != byCaty.end()) out = normal->second;
    // The keys are ordered as text, "10" before "2", so the loop has to visit every theme and
    // cannot stop at the first one above the limit.
    for (const auto& [themeId, ids] : byTheme)
        if (std::atoi(themeId.c_str()) <= theme) out.insert(out.end(), ids.begin(), ids.end());
    return out;
}

double ItemPools::meanCells(ContentData& data, const std::vector<std::string>& ids) const {
    if (ids.empty()) return 0;
    double sum = 0;
    const auto& items = data.table("item");
    for (const auto& id : ids) {
        auto it = items.find(id);
        if (it == items.end()) continue;
        // Each side is rounded up by itself: 50 by 20 points covers 3 * 1 = 3 cells.
        sum += std::ceil(cellNumber(it->second, "width") / 20.0) * std::ceil(cellNumber(it->second, "height") / 20.0);
    }
    return sum / ids.size();
}

double ItemPools::rankedShare(ContentData& data, const std::vector<std::string>& ids) const {
    if (ids.empty()) return 0;
    int ranked = 0;
    const auto& items = data.table("item");
    for (const auto& id : ids) {
        auto it = items.find(id);
        if (it == items.end()) continue;
        for (const auto& name : splitNames(cell(it->second, "targets")))
            if (ranks.count(name)) {
                ++ranked;
                // One ranked name is enough; going on would count the item twice.
                break;
            }
    }
    return double(ranked) / ids.size();
}
