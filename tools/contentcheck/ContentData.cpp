/*
 * Gives the checks access to the content under one root folder and gathers what they find. Paths
 * are relative to that root. Tables and key-value files are parsed on first request and kept, so
 * later changes on disk go unseen, while problem collects findings in the order reported. A
 * missing table or key-value file is handled as empty text, not as an error.
 */
#include "ContentData.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/T_String.h"

namespace fs = std::filesystem;

std::string ContentProblem::line() const {
    std::string out = file;
    // With a place it reads "db/item.table: row 7: text", without one "db/item.table: text".
    if (!where.empty()) out += ": " + where;
    return out + ": " + what;
}

ContentData::ContentData(std::string root) : root_(std::move(root)) {}

bool ContentData::exists(const std::string& path) const {
    std::error_code ec;
    return fs::is_regular_file(fs::path(root_) / path, ec);
}

std::optional<std::string> ContentData::read(const std::string& path) const {
    // Binary mode keeps CR bytes that a text-mode read can drop on Windows, so byte-level checks
    // see them. An empty file gives an empty string, a file that won't open gives nullopt.
    std::ifstream in(fs::path(root_) / path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::optional<std::pair<int, int>> ContentData::pngSize(const std::string& path) const {
    std::ifstream in(fs::path(root_) / path, std::ios::binary);
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, head) || std::string(head + 12, head + 16) != "IHDR")
        return std::nullopt;
    auto be32 = [&](int at) {
        // Big-endian, as PNG stores it: bytes 00 00 02 80 give 2 * 256 + 128 = 640.
        return int(head[at]) << 24 | int(head[at + 1]) << 16 | int(head[at + 2]) << 8 | int(head[at + 3]);
    };
    return std::make_pair(be32(16), be32(20));
}

std::optional<int> ContentData::pngColourType(const std::string& path) const {
    if (!pngSize(path)) return std::nullopt;
    std::ifstream in(fs::path(root_) / path, std::ios::binary);
    unsigned char head[26];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
    // Byte 24 is the bit depth and byte 25 the colour type. -1 means a PNG of another depth,
    // nullopt an unreadable one.
    return head[24] == 8 ? int(head[25]) : -1;
}

std::vector<std::string> ContentData::listFiles(const std::string& folder, const std::string& extension) const {
    std::vector<std::string> out;
    std::error_code ec;
    fs::path base = fs::path(root_) / folder;
    if (!fs::is_directory(base, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(base, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file() && it->path().extension() == extension)
            out.push_back(fs::relative(it->path(), root_).generic_string());
    }
    // Directory order is unspecified; sorting keeps reports the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

const T_Txt_DB::Rows& ContentData::table(const std::string& name) {
    auto it = tables_.find(name);
    if (it != tables_.end()) return it->second;
    std::string text = read("db/" + name + ".table").value_or("");
    std::vector<std::string> lines = T_String::split(text, '\n');
    headers_[name] = lines.empty() ? std::vector<std::string>{} : T_String::split(lines[0], '\t');
    return tables_[name] = T_Txt_DB::parse(text);
}

const std::vector<std::string>& ContentData::header(const std::string& name) {
    // Loading the table is what fills headers_, so this call must come first.
    table(name);
    return headers_[name];
}

const T_Ini_Reader::Options& ContentData::kv(const std::string& name) {
    auto it = kvs_.find(name);
    if (it != kvs_.end()) return it->second;
    return kvs_[name] = T_Ini_Reader::parse(read("ini/" + name + ".kv").value_or(""));
}

void ContentData::problem(const std::string& file, const std::string& where, const std::string& what) {
    problems_.push_back({file, where, what});
}

const std::string& cell(const T_Txt_DB::Row& row, const std::string& column) {
    static const std::string empty;
    auto it = row.find(column);
    return it == row.end() ? empty : it->second;
}

// A missing column, an empty cell and text without a leading number all give 0; "12abc" gives 12.
int cellNumber(const T_Txt_DB::Row& row, const std::string& column) {
    return std::atoi(cell(row, column).c_str());
}
