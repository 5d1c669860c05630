#pragma once
// The picture pools the round draws from, built from the item table the way
// the catalogue builds them.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ContentData.h"

struct ItemPools {
    std::map<std::string, std::vector<std::string>> byCaty;   // items without a theme, by category
    std::map<std::string, std::vector<std::string>> byTheme;  // theme items
    std::map<std::string, std::vector<std::string>> mustByTheme;
    std::vector<std::string> security, contraband;
    std::map<std::string, int> ranks;  // target name -> rank from "d"

    // Ids of the "normal" pool once the player has reached `theme`.
    std::vector<std::string> normalUpTo(int theme) const;
    // Mean number of 20-point cells the items of a list cover.
    double meanCells(ContentData& data, const std::vector<std::string>& ids) const;
    // Share of the items of a list that name at least one ranked target.
    double rankedShare(ContentData& data, const std::vector<std::string>& ids) const;
};

ItemPools buildPools(ContentData& data);
std::vector<std::string> splitNames(const std::string& text);
