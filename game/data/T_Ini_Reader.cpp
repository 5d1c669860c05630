/*
 * Reads a key-value file at construction and parses its text into a map.
 */
#include "data/T_Ini_Reader.h"

#include <vector>

#include "data/ContentFile.h"
#include "data/T_String.h"

T_Ini_Reader::T_Ini_Reader(const std::string& name)
    : options(parse(readContentFile("ini/" + name + ".kv"))), name(name) {}

T_Ini_Reader::Options T_Ini_Reader::parse(const std::string& text) {
    Options options;
    for (const std::string& line : T_String::split(text, '\n')) {
        if (line.empty() || line[0] == '#') continue;
        // The first "=" splits the line, so "a = b=c" gives key "a" and value "b=c".
        std::size_t p = line.find('=');
        if (p == std::string::npos) continue;
        // "key = value": the byte before "=" and the one after it are the spaces.
        std::string key = p >= 1 ? line.substr(0, p - 1) : std::string();
        // substr throws past the end, so a line ending in "=" gets an empty value.
        std::string value = p + 2 <= line.size() ? line.substr(p + 2) : std::string();
        options.emplace(std::move(key), std::move(value));
    }
    return options;
}
