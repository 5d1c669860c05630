#include "data/T_Txt_DB.h"

#include <vector>

#include "data/ContentFile.h"
#include "data/T_String.h"

T_Txt_DB::T_Txt_DB(const std::string& name) : name(name) { initData(); }

void T_Txt_DB::initData() { data = parse(readContentFile("db/" + name + ".table")); }

T_Txt_DB::Row T_Txt_DB::getrow(const std::string& id) { return data[id]; }

T_Txt_DB::Rows T_Txt_DB::parse(const std::string& text) {
    Rows rows;
    std::vector<std::string> lines = T_String::split(text, '\n');
    if (lines.empty()) return rows;

    const std::vector<std::string> columns = T_String::split(lines[0], '\t');
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const std::vector<std::string> cells = T_String::split(lines[l], '\t');
        Row row;
        // Cells beyond the header have no column to go under and are dropped.
        for (std::size_t c = 0; c < cells.size() && c < columns.size(); ++c)
            row.emplace(columns[c], cells[c]);  // first column of a name wins
        auto idCell = row.find("id");
        std::string key = idCell == row.end() ? std::string() : idCell->second;
        rows.emplace(std::move(key), std::move(row));  // first row of a key wins
    }
    return rows;
}
