#pragma once
// Reader for XML property lists (sprite sheets, particle files).

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class PlistValue {
public:
    enum class Type { None, String, Integer, Real, Boolean, Array, Dict };

    Type type() const { return type_; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }

    // Text form of a scalar ("" for containers).
    const std::string& text() const { return text_; }
    double number() const;
    bool boolean() const;

    // Dict access; a missing key gives an empty None value.
    const PlistValue& operator[](const std::string& key) const;
    bool has(const std::string& key) const { return dict_.count(key) != 0; }
    // Keys in file order.
    const std::vector<std::string>& keys() const { return keyOrder_; }
    const std::vector<PlistValue>& items() const { return array_; }

    static PlistValue makeScalar(Type type, std::string text);
    void append(PlistValue v) { array_.push_back(std::move(v)); }
    void insert(const std::string& key, PlistValue v);
    static PlistValue makeDict() { PlistValue v; v.type_ = Type::Dict; return v; }
    static PlistValue makeArray() { PlistValue v; v.type_ = Type::Array; return v; }

private:
    Type type_ = Type::None;
    std::string text_;
    std::vector<PlistValue> array_;
    std::map<std::string, PlistValue> dict_;
    std::vector<std::string> keyOrder_;
};

// Parses an XML plist; false (and `error` set) on malformed input.
bool parsePlist(const std::string& xml, PlistValue& out, std::string& error);

// "{1,2}" -> (1,2); "{{1,2},{3,4}}" -> rect. False when malformed.
bool parsePlistPoint(const std::string& text, float& x, float& y);
bool parsePlistRect(const std::string& text, float& x, float& y, float& w, float& h);

}  // namespace eng
