/*
 * Turns the XML text of a property list into a tree of PlistValue, and reads number groups out of
 * strings such as "{1,2}". parsePlist runs a Reader over the text: one cursor moves forward while
 * parseValue and parseValueBody call each other for nested arrays and dicts, and the first failure
 * unwinds the whole parse with a message and byte position. Scalars are stored as text and
 * converted when number() or boolean() is called, so a badly written number is not a parse error.
 */
#include "engine/core/Plist.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace eng {

namespace {

// Static, so operator[] can return a reference for a missing key. Its own dict is empty, so a
// chained lookup such as v["a"]["b"] ends here too when "a" is missing.
const PlistValue& emptyValue() {
    static const PlistValue v;
    return v;
}

// Knows the five named XML entities; others, numeric ones included, are copied unchanged, and so
// is an '&' with no ';' after it. For "a&lt;b", i is 1 and semi is 4, so the entity is "lt" and
// the result "a<b".
std::string unescape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        std::size_t semi = s.find(';', i);
        if (semi == std::string::npos) {
            out += s[i];
            continue;
        }
        std::string entity = s.substr(i + 1, semi - i - 1);
        if (entity == "amp") out += '&';
        else if (entity == "lt") out += '<';
        else if (entity == "gt") out += '>';
        else if (entity == "quot") out += '"';
        else if (entity == "apos") out += '\'';
        else {
            out += s.substr(i, semi - i + 1);
        }
        // The loop's ++i then steps past the ';'. Output is not scanned again, so "&amp;lt;"
        // becomes "&lt;" and not "<".
        i = semi;
    }
    return out;
}

// A tiny pull parser for the subset of XML that property lists use.
class Reader {
public:
    explicit Reader(const std::string& text) : s_(text) {}

    // Stops at </plist>; whatever follows is not looked at. After a failure `out` may hold the
    // part read so far.
    bool parseDocument(PlistValue& out, std::string& error) {
        // Skip the prolog, doctype and comments up to <plist ...>.
        while (true) {
            skipSpace();
            if (pos_ >= s_.size()) return fail(error, "no <plist> element");
            if (s_.compare(pos_, 2, "<?") == 0 || s_.compare(pos_, 2, "<!") == 0) {
                if (!skipMarkup()) return fail(error, "unterminated markup");
                continue;
            }
            break;
        }
        std::string tag;
        bool selfClosing = false;
        if (!readTag(tag, selfClosing) || tag != "plist") return fail(error, "expected <plist>");
        if (selfClosing) return fail(error, "empty <plist>");
        if (!parseValue(out, error)) return false;
        std::string close;
        if (!readTag(close, selfClosing) || close != "/plist") return fail(error, "expected </plist>");
        return true;
    }

private:
    bool fail(std::string& error, const std::string& what) {
        error = what + " near byte " + std::to_string(pos_);
        return false;
    }
    void skipSpace() {
        while (pos_ < s_.size()) {
            if (std::isspace(static_cast<unsigned char>(s_[pos_]))) {
                ++pos_;
            } else if (s_.compare(pos_, 4, "<!--") == 0) {
                // An unterminated comment moves the cursor to the end of the text, so the next
                // read fails there.
                std::size_t end = s_.find("-->", pos_);
                pos_ = end == std::string::npos ? s_.size() : end + 3;
            } else {
                break;
            }
        }
    }
    bool skipMarkup() {
        std::size_t end = s_.find('>', pos_);
        if (end == std::string::npos) return false;
        pos_ = end + 1;
        return true;
    }
    // Reads "<name ...>" or "</name>" or "<name/>"; name keeps a leading '/'.
    bool readTag(std::string& name, bool& selfClosing) {
        skipSpace();
        if (pos_ >= s_.size() || s_[pos_] != '<') return false;
        std::size_t end = s_.find('>', pos_);
        if (end == std::string::npos) return false;
        std::string inner = s_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        // The slash goes before the name is cut, so "<string/>" and "<string />" both give
        // "string". Attributes are dropped, being after the first space.
        selfClosing = !inner.empty() && inner.back() == '/';
        if (selfClosing) inner.pop_back();
        std::size_t nameEnd = 0;
        while (nameEnd < inner.size() && !std::isspace(static_cast<unsigned char>(inner[nameEnd]))) ++nameEnd;
        name = inner.substr(0, nameEnd);
        return !name.empty();
    }
    // Takes everything up to the first matching close tag, spaces and line breaks included, and
    // unescapes it. The cursor must be just past the opening tag.
    bool readText(const std::string& tag, std::string& text, std::string& error) {
        std::string close = "</" + tag + ">";
        std::size_t end = s_.find(close, pos_);
        if (end == std::string::npos) return fail(error, "unterminated <" + tag + ">");
        text = unescape(s_.substr(pos_, end - pos_));
        pos_ = end + close.size();
        return true;
    }
    bool parseValue(PlistValue& out, std::string& error) {
        // Bounds the recursion: the 65th value nested inside the others is refused. Failing paths
        // may leave depth_ raised, which is harmless because a failure ends the parse.
        if (++depth_ > 64) return fail(error, "nested too deeply");
        std::string tag;
        bool selfClosing = false;
        if (!readTag(tag, selfClosing)) return fail(error, "expected a value");
        bool ok = parseValueBody(tag, selfClosing, out, error);
        --depth_;
        return ok;
    }
    bool parseValueBody(const std::string& tag, bool selfClosing, PlistValue& out, std::string& error) {
        using T = PlistValue::Type;
        if (tag == "true" || tag == "false") {
            if (!selfClosing) {
                std::string ignored;
                if (!readText(tag, ignored, error)) return false;
            }
            // The element's name is the value, so boolean() can compare the stored text with
            // "true".
            out = PlistValue::makeScalar(T::Boolean, tag);
            return true;
        }
        if (tag == "string" || tag == "integer" || tag == "real" || tag == "date" || tag == "data") {
            std::string text;
            if (!selfClosing && !readText(tag, text, error)) return false;
            // Dates and data become String with their text as written; data is not decoded. A
            // self-closed element gets empty text.
            T type = tag == "integer" ? T::Integer : tag == "real" ? T::Real : T::String;
            out = PlistValue::makeScalar(type, text);
            return true;
        }
        if (tag == "array") {
            out = PlistValue::makeArray();
            if (selfClosing) return true;
            while (true) {
                skipSpace();
                // At the end of the text this compare just fails, and parseValue then reports the
                // missing close tag as "expected a value".
                if (s_.compare(pos_, 8, "</array>") == 0) {
                    pos_ += 8;
                    return true;
                }
                PlistValue item;
                if (!parseValue(item, error)) return false;
                out.append(std::move(item));
            }
        }
        if (tag == "dict") {
            out = PlistValue::makeDict();
            if (selfClosing) return true;
            while (true) {
                skipSpace();
                if (s_.compare(pos_, 7, "</dict>") == 0) {
                    pos_ += 7;
                    return true;
                }
                std::string keyTag;
                bool keyClosed = false;
                if (!readTag(keyTag, keyClosed) || keyTag != "key") return fail(error, "expected <key> in <dict>");
                std::string key;
                if (!keyClosed && !readText("key", key, error)) return false;
                PlistValue value;
                if (!parseValue(value, error)) return false;
                out.insert(key, std::move(value));
            }
        }
        return fail(error, "unknown element <" + tag + ">");
    }

    const std::string& s_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

}  // namespace

// Reads the leading number and ignores the rest: "12px" gives 12. Text without a number, and the
// empty text of containers, give 0.
double PlistValue::number() const { return std::strtod(text_.c_str(), nullptr); }

bool PlistValue::boolean() const {
    // Needs its own test, since number() of the text "true" is 0.
    if (type_ == Type::Boolean) return text_ == "true";
    return number() != 0;
}

// The reference points into this value, so it must not be kept longer than the value itself.
const PlistValue& PlistValue::operator[](const std::string& key) const {
    auto it = dict_.find(key);
    return it == dict_.end() ? emptyValue() : it->second;
}

PlistValue PlistValue::makeScalar(Type type, std::string text) {
    PlistValue v;
    v.type_ = type;
    v.text_ = std::move(text);
    return v;
}

// A repeated key takes the new value but keeps its first place in keys().
void PlistValue::insert(const std::string& key, PlistValue v) {
    // Must run before the assignment, because dict_[key] creates the key and the count would then
    // find it.
    if (!dict_.count(key)) keyOrder_.push_back(key);
    dict_[key] = std::move(v);
}

bool parsePlist(const std::string& xml, PlistValue& out, std::string& error) {
    Reader reader(xml);
    return reader.parseDocument(out, error);
}

namespace {
// Collects the numbers of a brace expression such as "{{1,2},{3,4}}".
bool numbersIn(const std::string& text, float* out, int expected) {
    // Braces, commas and spaces are all plain separators, so nesting is not checked; what counts
    // is getting exactly `expected` numbers. "{{1,2},{3,4}}" yields 1, 2, 3, 4.
    int count = 0;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || std::isspace(static_cast<unsigned char>(*p))) {
            ++p;
            continue;
        }
        char* end = nullptr;
        float v = std::strtof(p, &end);
        if (end == p) return false;
        // Refuses a surplus number before it could be written past the end of the caller's array.
        if (count >= expected) return false;
        out[count++] = v;
        p = end;
    }
    return count == expected;
}
}  // namespace

// x and y are written after the whole text has parsed, so a failure leaves the caller's values
// alone. parsePlistRect does the same.
bool parsePlistPoint(const std::string& text, float& x, float& y) {
    float v[2];
    if (!numbersIn(text, v, 2)) return false;
    x = v[0];
    y = v[1];
    return true;
}

bool parsePlistRect(const std::string& text, float& x, float& y, float& w, float& h) {
    float v[4];
    if (!numbersIn(text, v, 4)) return false;
    x = v[0];
    y = v[1];
    w = v[2];
    h = v[3];
    return true;
}

}  // namespace eng
