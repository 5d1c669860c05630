/*
 * Reads the raw text of the data tables and key files and reports format slips that are hard to
 * see once the text has been parsed. checkTextFiles drives it: every table goes through checkTable
 * and every key file through checkKv, and both run checkBytes on the whole text before they split
 * it into lines. Findings go to data.problem and the walk carries on; only a missing file or a
 * table without lines ends the check of that file early.
 */
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Checks.h"
#include "data/T_String.h"

namespace {

// Keyed by the bare table name. Only presence is checked, so column order is free and extra
// columns pass.
const std::map<std::string, std::vector<std::string>> kRequiredColumns = {
    {"guanka", {"id", "nextid", "caty", "mode", "theme", "gailv", "seconds", "targetnumber", "targettotal",
                "wujiannumber"}},
    {"theme", {"id", "width", "height", "bgx", "btnColor", "trafficColor", "ticket", "name"}},
    {"item", {"id", "caty", "width", "height", "targets"}},
    {"d", {"id", "name"}},
    {"guidwords", {"id", "guanka", "person", "words"}},
    {"sbi", {"id", "frames"}},
};

void checkBytes(ContentData& data, const std::string& path, const std::string& text) {
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        data.problem(path, "", "starts with a byte-order mark (the first column or key gets it)");
    std::size_t lineNo = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // One report per file is enough: with CRLF endings every line would repeat it.
        if (text[i] == '\r') {
            data.problem(path, "line " + std::to_string(lineNo), "carriage return (use line feeds only)");
            break;
        }
        if (text[i] == '\n') ++lineNo;
    }
}

void checkTable(ContentData& data, const std::string& name) {
    const std::string path = "db/" + name + ".table";
    auto text = data.read(path);
    if (!text) {
        data.problem(path, "", "missing");
        return;
    }
    // A finding here does not stop the checks below, so one slip can show twice: a byte-order mark
    // glued to "id" also makes that column count as missing.
    checkBytes(data, path, *text);
    std::vector<std::string> lines = T_String::split(*text, '\n');
    if (lines.empty()) {
        data.problem(path, "", "empty");
        return;
    }
    std::vector<std::string> header = T_String::split(lines[0], '\t');
    std::set<std::string> columns(header.begin(), header.end());
    if (columns.size() != header.size()) data.problem(path, "header", "a column name appears twice");
    auto required = kRequiredColumns.find(name);
    if (required != kRequiredColumns.end())
        for (const auto& column : required->second)
            if (!columns.count(column)) data.problem(path, "header", "column \"" + column + "\" missing");
    std::set<std::string> ids;
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const std::string where = "line " + std::to_string(l + 1);
        if (lines[l].empty()) {
            data.problem(path, where, "empty line (it becomes a row with the empty id)");
            continue;
        }
        std::vector<std::string> cells = T_String::split(lines[l], '\t');
        // Only a row longer than the header is reported; a shorter one passes.
        if (cells.size() > header.size())
            data.problem(path, where, std::to_string(cells.size()) + " cells under a header of " +
                                          std::to_string(header.size()));
        std::string id = cells.empty() ? std::string() : cells[0];
        // The first cell stands in as the id when the header has no "id" column or the row is too
        // short to reach it.
        if (!header.empty() && header[0] != "id") {
            for (std::size_t c = 0; c < header.size() && c < cells.size(); ++c)
                if (header[c] == "id") id = cells[c];
        }
        // Empty ids never enter the set, so two such rows are not also reported as duplicates.
        if (id.empty()) data.problem(path, where, "row without an id");
        else if (!ids.insert(id).second) data.problem(path, "row " + id, "id appears twice (the later row is dropped)");
    }
}

void checkKv(ContentData& data, const std::string& name) {
    const std::string path = "ini/" + name + ".kv";
    auto text = data.read(path);
    if (!text) {
        data.problem(path, "", "missing");
        return;
    }
    checkBytes(data, path, *text);
    std::set<std::string> keys;
    std::size_t lineNo = 0;
    for (const std::string& line : T_String::split(*text, '\n')) {
        // Counted before any skip, so blank and comment lines keep the numbers true to the file.
        ++lineNo;
        const std::string where = "line " + std::to_string(lineNo);
        if (line.empty() || line[0] == '#') continue;
        // The first "=" splits the line, so a value may hold more of them. In "max_gold = 5" it is
        // at 9, with spaces at 8 and 10, and the key is the first 8 characters.
        std::size_t eq = line.find('=');
        if (eq == std::string::npos) {
            data.problem(path, where, "no \"=\" (the line is ignored)");
            continue;
        }
        // Exactly "key = value": one space each side, a key that does not end in a space.
        if (eq < 2 || line[eq - 1] != ' ' || line[eq - 2] == ' ' || eq + 1 >= line.size() || line[eq + 1] != ' ') {
            data.problem(path, where, "not in the form \"key = value\"");
            continue;
        }
        std::string key = line.substr(0, eq - 1);
        if (!keys.insert(key).second) data.problem(path, "key " + key, "appears twice (the first one wins)");
    }
}

}  // namespace

void checkTextFiles(ContentData& data) {
    for (const char* name : {"guanka", "theme", "item", "d", "guidwords", "sbi"}) checkTable(data, name);
    for (const char* name : {"config_all", "lang.zh", "lang.en"}) checkKv(data, name);
    if (data.table("sbi").empty()) data.problem("db/sbi.table", "", "no rows (the game re-reads it on every call)");
    // An absent key, a zero and text that is not a number all come out as 0 and share one report.
    int maxGold = std::atoi(data.kv("config_all").count("max_gold") ? data.kv("config_all").at("max_gold").c_str() : "0");
    if (maxGold <= 0) data.problem("ini/config_all.kv", "max_gold", "missing or not above 0 (gold would always be 0)");
}
