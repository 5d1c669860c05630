#pragma once
// The content pack as the checks see it: the raw bytes of the text files,
// the tables and key-value files parsed with the game's own readers, and the
// list of problems found so far.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/T_Ini_Reader.h"
#include "data/T_Txt_DB.h"

struct ContentProblem {
    std::string file;   // content path, e.g. "db/guanka.table"
    std::string where;  // row id, key or "" for the whole file
    std::string what;

    std::string line() const;
};

class ContentData {
public:
    explicit ContentData(std::string root);

    const std::string& root() const { return root_; }

    bool exists(const std::string& path) const;
    // The whole file, or nothing when it cannot be read.
    std::optional<std::string> read(const std::string& path) const;
    // Width and height of a PNG file, or nothing when it is not one.
    std::optional<std::pair<int, int>> pngSize(const std::string& path) const;
    // The PNG colour type (6 = RGBA) when the bit depth is 8, -1 for other depths, nothing for no PNG.
    std::optional<int> pngColourType(const std::string& path) const;
    // Files below a content folder, as content paths, sorted.
    std::vector<std::string> listFiles(const std::string& folder, const std::string& extension) const;

    // A table "db/<name>.table" (empty when missing; the text-file check reports that).
    const T_Txt_DB::Rows& table(const std::string& name);
    // The header of that table, in order.
    const std::vector<std::string>& header(const std::string& name);
    const T_Ini_Reader::Options& kv(const std::string& name);

    void problem(const std::string& file, const std::string& where, const std::string& what);
    const std::vector<ContentProblem>& problems() const { return problems_; }

private:
    std::string root_;
    std::map<std::string, T_Txt_DB::Rows> tables_;
    std::map<std::string, std::vector<std::string>> headers_;
    std::map<std::string, T_Ini_Reader::Options> kvs_;
    std::vector<ContentProblem> problems_;
};

// Cell text of a row ("" when the column is missing) and its leading integer.
const std::string& cell(const T_Txt_DB::Row& row, const std::string& column);
int cellNumber(const T_Txt_DB::Row& row, const std::string& column);
