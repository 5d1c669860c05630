#pragma once
// Reading cells of a table row: a missing column is the empty string, a
// number is the leading integer of the cell (0 when there is none).

#include <cstdlib>
#include <string>

#include "data/T_Txt_DB.h"

inline const std::string& cellText(const T_Txt_DB::Row& row, const std::string& column) {
    static const std::string empty;
    auto it = row.find(column);
    return it == row.end() ? empty : it->second;
}

inline int cellInt(const T_Txt_DB::Row& row, const std::string& column) {
    return std::atoi(cellText(row, column).c_str());
}
