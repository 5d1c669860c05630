/*
 * Turns the text of a scene file into a SceneDocument, or into a list of problems. The text first
 * becomes a JSON tree, then one reader walks that tree from the version and sheets through the
 * nodes to the timeline, while a checker it shares gathers error lines along the way. Reading goes
 * on after most errors, so half-filled values can exist for a while, but the document is handed
 * out only when the error list is still empty. The order matters: tracks refer to nodes by name
 * and to the timeline's length, so both have to be read before them.
 */
#include "engine/scenefile/SceneDocument.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

namespace eng {

using nlohmann::json;

namespace {

// The root is depth 0, so depth 64 is still accepted and depth 65 is reported. The limit bounds
// the recursion of readNode, and with it that of findIn, which walks the finished tree.
constexpr int kMaxDepth = 64;

// The one table for both directions: readNode looks up a type by its name, and sceneNodeTypeName
// searches it for the name of a type. Each type should therefore appear once; with two names for
// one type the reverse search would return the alphabetically first.
const std::map<std::string, SceneNodeType>& nodeTypes() {
    // Being static, the map lives until the program ends, which is what lets sceneNodeTypeName
    // return a pointer into one of its keys.
    static const std::map<std::string, SceneNodeType> types = {
        {"node", SceneNodeType::Node},         {"layer", SceneNodeType::Layer},
        {"colorLayer", SceneNodeType::ColorLayer}, {"sprite", SceneNodeType::Sprite},
        {"label", SceneNodeType::Label},       {"bitmapLabel", SceneNodeType::BitmapLabel},
        {"menu", SceneNodeType::Menu},         {"menuItemImage", SceneNodeType::MenuItemImage},
        {"particles", SceneNodeType::Particles}, {"scale9", SceneNodeType::Scale9},
    };
    return types;
}

// Fields accepted on a node of whatever type. "size" is listed here although some types refuse it,
// so that readCommon can give a more helpful message than "unknown field". "note" is accepted but
// not read, which leaves room for remarks in a format without comments.
const std::set<std::string> kCommonFields = {"type", "name", "class", "member", "position", "anchor", "size",
                                             "scale", "rotation", "opacity", "color", "visible", "z", "tag",
                                             "children", "note"};

// The fields a type accepts on top of kCommonFields. This list and readOwn have to change
// together: a field read there but absent here is reported as unknown, and one listed here but not
// read there is accepted and silently ignored.
std::set<std::string> ownFields(SceneNodeType type) {
    switch (type) {
    case SceneNodeType::Node:
    case SceneNodeType::Layer: return {};
    case SceneNodeType::ColorLayer: return {"alpha"};
    case SceneNodeType::Sprite: return {"file", "frame", "flipX", "flipY", "blend"};
    case SceneNodeType::Label: return {"text", "font", "fontSize", "dimensions", "align"};
    case SceneNodeType::BitmapLabel: return {"text", "fnt"};
    case SceneNodeType::Menu: return {"enabled"};
    case SceneNodeType::MenuItemImage: return {"normal", "selected", "disabled", "selector", "controlSelector", "enabled"};
    case SceneNodeType::Particles:
        return {"texture", "totalParticles", "duration", "emissionRate", "life", "lifeVar", "speed", "speedVar",
                "angle", "angleVar", "gravity", "radialAccel", "radialAccelVar", "tangentialAccel",
                "tangentialAccelVar", "posVar", "startSize", "startSizeVar", "endSize", "endSizeVar", "startSpin",
                "startSpinVar", "endSpin", "endSpinVar", "startColor", "startColorVar", "endColor", "endColorVar",
                "blend", "positionType"};
    case SceneNodeType::Scale9: return {"file", "frame", "capInsets"};
    }
    return {};
}

// Types whose size the file may set. For the others readCommon turns "size" into an error, since
// their content decides it.
bool takesSize(SceneNodeType type) {
    return type == SceneNodeType::Node || type == SceneNodeType::Layer || type == SceneNodeType::ColorLayer ||
           type == SceneNodeType::Menu || type == SceneNodeType::Scale9;
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// Collects the problems of one file; every reader below reports through it
// and carries on, so one run names every problem it can.
class Checker {
public:
    explicit Checker(const std::string& file) : file_(file) {}

    // Builds one finished line, for example: main.json: root.children[2] (logo): "z" must be a
    // whole number. Adding a line here is also what makes ok() false, and so what keeps the
    // document from being returned.
    void error(const std::string& place, const std::string& what) {
        errors_.push_back(file_ + ": " + place + ": " + what);
    }
    // Not const, so that parseSceneDocument can move the list out. After that move ok() no longer
    // tells anything about the file.
    std::vector<std::string>& errors() { return errors_; }
    bool ok() const { return errors_.empty(); }

    // Comes before any field lookup in the readers, because iterating keys and indexing by name
    // only make sense on an object.
    bool isObject(const json& v, const std::string& place) {
        if (v.is_object()) return true;
        error(place, "expected an object");
        return false;
    }

    // Reports each unexpected key rather than stopping at the first, so a misspelt optional field
    // is named instead of quietly leaving its default in place.
    void rejectUnknown(const json& obj, const std::string& place, const std::set<std::string>& known) {
        for (auto it = obj.begin(); it != obj.end(); ++it)
            if (!known.count(it.key())) error(place, "unknown field " + inQuotes(it.key()));
    }

    // Like most readers here, returns false after reporting and leaves out untouched, so a
    // caller's default survives a bad value. The test is made on the double, before narrowing: 1e9
    // passes, 1e10 is reported. A float keeps about seven digits, so large whole numbers may be
    // rounded.
    bool number(const json& v, const std::string& place, const std::string& field, float& out) {
        if (!v.is_number()) {
            error(place, inQuotes(field) + " must be a number");
            return false;
        }
        double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 1e9) {
            error(place, inQuotes(field) + " is out of range");
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }

    // Both limits are inclusive. The JSON type decides what is whole, not the value: 3 is
    // accepted, while 3.0 is parsed as a floating-point number and refused.
    bool integer(const json& v, const std::string& place, const std::string& field, int& out, long lo, long hi) {
        if (!v.is_number_integer()) {
            error(place, inQuotes(field) + " must be a whole number");
            return false;
        }
        long long n = v.get<long long>();
        if (n < lo || n > hi) {
            error(place, inQuotes(field) + " must be from " + std::to_string(lo) + " to " + std::to_string(hi) +
                             ", not " + std::to_string(n));
            return false;
        }
        out = static_cast<int>(n);
        return true;
    }

    bool boolean(const json& v, const std::string& place, const std::string& field, bool& out) {
        if (!v.is_boolean()) {
            error(place, inQuotes(field) + " must be true or false");
            return false;
        }
        out = v.get<bool>();
        return true;
    }

    // Unlike number and integer, this stores the string before testing for emptiness, so out is
    // overwritten with "" when that test fails. allowEmpty is for texts, where an empty string is
    // a sensible value.
    bool string(const json& v, const std::string& place, const std::string& field, std::string& out,
                bool allowEmpty = false) {
        if (!v.is_string()) {
            error(place, inQuotes(field) + " must be a string");
            return false;
        }
        out = v.get<std::string>();
        if (out.empty() && !allowEmpty) {
            error(place, inQuotes(field) + " must not be empty");
            return false;
        }
        return true;
    }

    // Needs exactly N elements; [1, 2, 3] is refused where N is 2. Elements are gathered in tmp
    // and copied only once all have passed, so out never holds a half-read array. Reading stops at
    // the first bad element, which is named by index, as in "anchor[1]".
    template <std::size_t N>
    bool numbers(const json& v, const std::string& place, const std::string& field, std::array<float, N>& out) {
        if (!v.is_array() || v.size() != N) {
            error(place, inQuotes(field) + " must be an array of " + std::to_string(N) + " numbers");
            return false;
        }
        std::array<float, N> tmp{};
        for (std::size_t i = 0; i < N; ++i)
            if (!number(v[i], place, field + "[" + std::to_string(i) + "]", tmp[i])) return false;
        out = tmp;
        return true;
    }

    // Whole channel values from 0 to 255. For [255, 0, 300] the message names "color[2]" and the
    // value 300, and out stays as it was.
    bool color3(const json& v, const std::string& place, const std::string& field, std::array<int, 3>& out) {
        if (!v.is_array() || v.size() != 3) {
            error(place, inQuotes(field) + " must be [r, g, b] with values from 0 to 255");
            return false;
        }
        std::array<int, 3> tmp{};
        for (std::size_t i = 0; i < 3; ++i)
            if (!integer(v[i], place, field + "[" + std::to_string(i) + "]", tmp[i], 0, 255)) return false;
        out = tmp;
        return true;
    }

    // Particle colours use fractions from 0 to 1, unlike the 0 to 255 of color3. The array is
    // already stored when the range is tested, so out can hold a refused value after a false
    // return; the reported error then keeps the whole document from being used.
    bool color4f(const json& v, const std::string& place, const std::string& field, std::array<float, 4>& out) {
        if (!numbers<4>(v, place, field, out)) return false;
        for (float c : out)
            if (c < 0 || c > 1) {
                error(place, inQuotes(field) + " values must be from 0 to 1");
                return false;
            }
        return true;
    }

    // A plain number is stored as it stands with percent false. A percentage is stored as a
    // fraction with percent true: "50%" becomes 0.5 and "-25%" becomes -0.25. Code that uses value
    // has to look at percent first, since 0.5 alone could mean either.
    bool coord(const json& v, const std::string& place, const std::string& field, SceneCoord& out) {
        if (v.is_number()) {
            out.percent = false;
            return number(v, place, field, out.value);
        }
        if (v.is_string()) {
            std::string s = v.get<std::string>();
            // At least one character must stand before the sign, so a lone "%" falls through to
            // the error below.
            if (s.size() >= 2 && s.back() == '%') {
                std::string digits = s.substr(0, s.size() - 1);
                char* end = nullptr;
                double d = std::strtod(digits.c_str(), &end);
                // strtod stops at the first character it cannot use, so end has to reach the
                // terminator: "50x%" stops at the x and is refused. isfinite is needed because
                // strtod also accepts words such as "inf". The limit applies to the percentage as
                // written, so the stored fraction is at most 10000.
                if (end && *end == '\0' && std::isfinite(d) && std::fabs(d) <= 1e6) {
                    out.value = static_cast<float>(d / 100.0);
                    out.percent = true;
                    return true;
                }
            }
            error(place, inQuotes(field) + " must be a number or a percentage like \"50%\", not " + inQuotes(s));
            return false;
        }
        error(place, inQuotes(field) + " must be a number or a percentage like \"50%\"");
        return false;
    }

    // The two axes are independent, so ["50%", 20] is valid: half on x, a plain 20 on y. out
    // changes only when both have been read.
    bool coords(const json& v, const std::string& place, const std::string& field, std::array<SceneCoord, 2>& out) {
        if (!v.is_array() || v.size() != 2) {
            error(place, inQuotes(field) + " must be [x, y]");
            return false;
        }
        std::array<SceneCoord, 2> tmp{};
        for (std::size_t i = 0; i < 2; ++i)
            if (!coord(v[i], place, field + "[" + std::to_string(i) + "]", tmp[i])) return false;
        out = tmp;
        return true;
    }

    // A plain string names a file, and an object names either a frame or a file. out is reset
    // before it is filled, so at most one of its two names is set, whatever it held before.
    bool picture(const json& v, const std::string& place, const std::string& field, ScenePicture& out) {
        if (v.is_string()) {
            out = ScenePicture{};
            return string(v, place, field, out.file);
        }
        if (v.is_object()) {
            rejectUnknown(v, place + "." + field, {"frame", "file"});
            // The size test makes the object hold exactly one key. {"frame": "a", "file": "b"} has
            // only known fields and so passes rejectUnknown, but with two keys it matches neither
            // branch and ends at the error below.
            if (v.size() == 1 && v.contains("frame")) {
                out = ScenePicture{};
                return string(v["frame"], place, field + ".frame", out.frame);
            }
            if (v.size() == 1 && v.contains("file")) {
                out = ScenePicture{};
                return string(v["file"], place, field + ".file", out.file);
            }
        }
        error(place, inQuotes(field) + " must be a picture file name or {\"frame\": \"name\"}");
        return false;
    }

    // Translates the word into a flag; additive keeps its earlier value when the word is missing
    // its match or is not a string.
    bool blend(const json& v, const std::string& place, bool& additive) {
        std::string s;
        if (!string(v, place, "blend", s)) return false;
        if (s == "additive") additive = true;
        else if (s == "normal") additive = false;
        else {
            error(place, "\"blend\" must be \"normal\" or \"additive\", not " + inQuotes(s));
            return false;
        }
        return true;
    }

private:
    std::string file_;
    std::vector<std::string> errors_;
};

// Walks the JSON tree and fills the document, reporting through the shared Checker. The tree is
// read through const references, where operator[] on an absent key is undefined behaviour in the
// JSON library, so each lookup by name must follow a contains test, as it does throughout. One
// reader serves one document, because names_ gathers the node names seen so far.
class DocumentReader {
public:
    explicit DocumentReader(Checker& check) : check_(check) {}

    // Only a document that is not an object ends the reading at once. A wrong version or a missing
    // root is reported and the remaining sections are still read, so their problems show up in the
    // same run.
    void readDocument(const json& doc, SceneDocument& out) {
        if (!check_.isObject(doc, "document")) return;
        check_.rejectUnknown(doc, "document", {"version", "sheets", "root", "timeline", "note"});
        if (!doc.contains("version")) {
            check_.error("document", "missing \"version\" (1)");
        } else {
            int version = 0;
            // The wide range lets another version number, say 2, through to the clearer "not
            // supported" message. A negative or fractional version is reported by integer itself,
            // and the && then prevents a second message.
            if (check_.integer(doc["version"], "document", "version", version, 0, 1 << 30) && version != 1)
                check_.error("document", "version " + std::to_string(version) + " is not supported (only 1)");
        }
        if (doc.contains("sheets")) {
            const json& sheets = doc["sheets"];
            if (!sheets.is_array()) {
                check_.error("sheets", "must be an array of .plist file names");
            } else {
                for (std::size_t i = 0; i < sheets.size(); ++i) {
                    std::string s;
                    std::string place = "sheets[" + std::to_string(i) + "]";
                    if (check_.string(sheets[i], place, "sheet", s)) out.sheets.push_back(s);
                }
            }
        }
        if (!doc.contains("root")) {
            check_.error("document", "missing \"root\" node");
        } else {
            readNode(doc["root"], "root", 0, out.root);
        }
        // Has to follow the root: readTrack looks up each target with findNode, which searches the
        // tree stored in out.root. Read earlier, every named target would be reported as missing.
        if (doc.contains("timeline")) readTimeline(doc["timeline"], out);
    }

private:
    // Fills one node and then, by recursion, its children. basePlace is the bare path, and place
    // adds the node's name for messages, as in "root.children[0] (title)". Children extend
    // basePlace rather than place, so the names of ancestors do not pile up in the path.
    void readNode(const json& v, const std::string& basePlace, int depth, SceneNodeDef& out) {
        std::string place = basePlace;
        if (!check_.isObject(v, place)) return;
        if (v.contains("name") && v["name"].is_string()) place += " (" + v["name"].get<std::string>() + ")";
        // Set before any check that can return early, so the parent can name this child in its own
        // messages, and later users of the document can say where a node came from.
        out.place = place;
        // Tested before the children are visited, which is what actually stops the descent.
        if (depth > kMaxDepth) {
            check_.error(place, "nodes are nested deeper than " + std::to_string(kMaxDepth));
            return;
        }

        std::string typeName;
        if (!v.contains("type")) {
            check_.error(place, "missing \"type\"");
            return;
        }
        if (!check_.string(v["type"], place, "type", typeName)) return;
        auto found = nodeTypes().find(typeName);
        if (found == nodeTypes().end()) {
            check_.error(place, "unknown node type " + inQuotes(typeName));
            return;
        }
        // Has to be set before readCommon and readOwn: the first asks takesSize about it, the
        // second switches on it.
        out.type = found->second;
        std::set<std::string> known = kCommonFields;
        for (const auto& f : ownFields(out.type)) known.insert(f);
        check_.rejectUnknown(v, place, known);

        readCommon(v, place, out);
        readOwn(v, place, out);

        if (v.contains("children")) {
            const json& children = v["children"];
            if (!children.is_array()) {
                check_.error(place, "\"children\" must be an array of nodes");
            } else {
                for (std::size_t i = 0; i < children.size(); ++i) {
                    SceneNodeDef child;
                    readNode(children[i], basePlace + ".children[" + std::to_string(i) + "]", depth + 1, child);
                    // The menu rule works in both directions: a menu accepts only menuItemImage
                    // children, and a menuItemImage is accepted only inside a menu. A child that
                    // is no object or has no "type" was already reported by readNode, so the extra
                    // conditions spare it a second message here.
                    if (out.type == SceneNodeType::Menu && child.type != SceneNodeType::MenuItemImage &&
                        children[i].is_object() && children[i].contains("type"))
                        check_.error(child.place.empty() ? place : child.place,
                                     "a menu holds only menuItemImage nodes");
                    // This covers children only; the parent's type is known here, while the child
                    // cannot see it from inside readNode.
                    if (out.type != SceneNodeType::Menu && child.type == SceneNodeType::MenuItemImage)
                        check_.error(child.place.empty() ? place : child.place,
                                     "a menuItemImage must be a child of a menu");
                    out.children.push_back(std::move(child));
                }
            }
        }
    }

    // Reads the fields shared by all node types. A field that is absent or refused leaves the
    // member at the default SceneNodeDef gives it, which is why most values pass through a local
    // first and are assigned only on success.
    void readCommon(const json& v, const std::string& place, SceneNodeDef& out) {
        if (v.contains("name") && check_.string(v["name"], place, "name", out.name)) {
            // names_ spans the whole tree, not just siblings, because a track finds its node by
            // name alone. With two nodes of one name, findNode would return only the first.
            // Unnamed nodes do not reach this test, so any number of them may exist.
            if (!names_.insert(out.name).second)
                check_.error(place, "the name " + inQuotes(out.name) + " is used by another node");
        }
        if (v.contains("class")) check_.string(v["class"], place, "class", out.className);
        if (v.contains("member")) check_.string(v["member"], place, "member", out.member);
        if (v.contains("position")) {
            std::array<SceneCoord, 2> p{};
            if (check_.coords(v["position"], place, "position", p)) out.position = p;
        }
        if (v.contains("anchor")) {
            std::array<float, 2> a{};
            if (check_.numbers<2>(v["anchor"], place, "anchor", a)) out.anchor = a;
        }
        if (v.contains("size")) {
            if (!takesSize(out.type)) {
                check_.error(place, std::string("a ") + sceneNodeTypeName(out.type) +
                                        " takes its size from its content; \"size\" is not allowed");
            } else {
                std::array<SceneCoord, 2> s{};
                if (check_.coords(v["size"], place, "size", s)) {
                    // The sign test works for both kinds of coordinate, since "-10%" is stored as
                    // -0.1. Zero is allowed.
                    if (s[0].value < 0 || s[1].value < 0) check_.error(place, "\"size\" must not be negative");
                    else out.size = s;
                }
            }
        }
        if (v.contains("scale")) {
            const json& s = v["scale"];
            // A single number scales both axes alike: 2 is stored as {2, 2}. Anything else must be
            // an array of two numbers.
            if (s.is_number()) {
                float f = 1;
                if (check_.number(s, place, "scale", f)) out.scale = std::array<float, 2>{f, f};
            } else {
                std::array<float, 2> a{};
                if (check_.numbers<2>(s, place, "scale", a)) out.scale = a;
            }
        }
        if (v.contains("rotation")) {
            float r = 0;
            if (check_.number(v["rotation"], place, "rotation", r)) out.rotation = r;
        }
        if (v.contains("opacity")) {
            int o = 255;
            if (check_.integer(v["opacity"], place, "opacity", o, 0, 255)) out.opacity = o;
        }
        if (v.contains("color")) {
            std::array<int, 3> c{};
            if (check_.color3(v["color"], place, "color", c)) out.color = c;
        }
        if (v.contains("visible")) {
            bool b = true;
            if (check_.boolean(v["visible"], place, "visible", b)) out.visible = b;
        }
        if (v.contains("z")) check_.integer(v["z"], place, "z", out.z, -1000000, 1000000);
        if (v.contains("tag")) {
            int t = 0;
            if (check_.integer(v["tag"], place, "tag", t, -2147483647L, 2147483647L)) out.tag = t;
        }
    }

    void readSpritePicture(const json& v, const std::string& place, SceneNodeDef& out) {
        bool hasFile = v.contains("file"), hasFrame = v.contains("frame");
        // True when both fields are present and also when neither is, so one test covers both
        // mistakes.
        if (hasFile == hasFrame) {
            check_.error(place, "needs exactly one of \"file\" and \"frame\"");
            return;
        }
        if (hasFile) check_.string(v["file"], place, "file", out.picture.file);
        else check_.string(v["frame"], place, "frame", out.picture.frame);
    }

    // Reads what belongs to one type, including fields that must be present, such as a label's
    // font. The switch has no default, so compilers that warn about unhandled enumerators can
    // point here when a type is added; ownFields needs the same addition.
    void readOwn(const json& v, const std::string& place, SceneNodeDef& out) {
        switch (out.type) {
        case SceneNodeType::Node:
        case SceneNodeType::Layer: break;
        case SceneNodeType::ColorLayer:
            if (v.contains("alpha")) check_.integer(v["alpha"], place, "alpha", out.alpha, 0, 255);
            break;
        case SceneNodeType::Sprite:
            readSpritePicture(v, place, out);
            if (v.contains("flipX")) check_.boolean(v["flipX"], place, "flipX", out.flipX);
            if (v.contains("flipY")) check_.boolean(v["flipY"], place, "flipY", out.flipY);
            if (v.contains("blend")) check_.blend(v["blend"], place, out.additive);
            break;
        case SceneNodeType::Scale9:
            readSpritePicture(v, place, out);
            if (!v.contains("capInsets")) {
                check_.error(place, "missing \"capInsets\" [x, y, w, h]");
            } else if (check_.numbers<4>(v["capInsets"], place, "capInsets", out.capInsets)) {
                for (float f : out.capInsets)
                    if (f < 0) {
                        check_.error(place, "\"capInsets\" must not be negative");
                        // Leaves only the for loop. One message is enough however many of the four
                        // values are negative.
                        break;
                    }
            }
            break;
        case SceneNodeType::Label: {
            if (v.contains("text")) check_.string(v["text"], place, "text", out.text, true);
            if (!v.contains("font")) check_.error(place, "missing \"font\"");
            else check_.string(v["font"], place, "font", out.font);
            if (!v.contains("fontSize")) {
                check_.error(place, "missing \"fontSize\"");
            } else if (check_.number(v["fontSize"], place, "fontSize", out.fontSize) &&
                       (out.fontSize <= 0 || out.fontSize > 500)) {
                check_.error(place, "\"fontSize\" must be above 0 and at most 500");
            }
            if (v.contains("dimensions")) {
                std::array<float, 2> d{};
                if (check_.numbers<2>(v["dimensions"], place, "dimensions", d)) {
                    if (d[0] < 0 || d[1] < 0) check_.error(place, "\"dimensions\" must not be negative");
                    else out.dimensions = d;
                }
            }
            if (v.contains("align")) {
                std::string a;
                if (check_.string(v["align"], place, "align", a)) {
                    if (a == "left") out.align = SceneNodeDef::Align::Left;
                    else if (a == "center") out.align = SceneNodeDef::Align::Center;
                    else if (a == "right") out.align = SceneNodeDef::Align::Right;
                    else check_.error(place, "\"align\" must be \"left\", \"center\" or \"right\", not " + inQuotes(a));
                }
            }
            break;
        }
        case SceneNodeType::BitmapLabel:
            if (v.contains("text")) check_.string(v["text"], place, "text", out.text, true);
            if (!v.contains("fnt")) check_.error(place, "missing \"fnt\"");
            else check_.string(v["fnt"], place, "fnt", out.fnt);
            break;
        case SceneNodeType::Menu:
            if (v.contains("enabled")) check_.boolean(v["enabled"], place, "enabled", out.enabled);
            break;
        case SceneNodeType::MenuItemImage:
            if (!v.contains("normal")) check_.error(place, "missing \"normal\" picture");
            else check_.picture(v["normal"], place, "normal", out.normal);
            if (v.contains("selected")) check_.picture(v["selected"], place, "selected", out.selected);
            if (v.contains("disabled")) check_.picture(v["disabled"], place, "disabled", out.disabled);
            if (v.contains("selector")) check_.string(v["selector"], place, "selector", out.selector);
            if (v.contains("controlSelector"))
                check_.string(v["controlSelector"], place, "controlSelector", out.controlSelector);
            // Looks at the stored strings rather than at the fields, so an empty selector, already
            // reported by string, does not also count as a conflict.
            if (!out.selector.empty() && !out.controlSelector.empty())
                check_.error(place, "give either \"selector\" or \"controlSelector\", not both");
            if (v.contains("enabled")) check_.boolean(v["enabled"], place, "enabled", out.enabled);
            break;
        case SceneNodeType::Particles: readParticles(v, place, out.particles); break;
        }
    }

    void readParticles(const json& v, const std::string& place, SceneParticleDef& p) {
        // picture accepts frames as well as files, so the frame form has to be refused separately
        // here. The && order means isFrame is asked only about a texture that was read
        // successfully.
        if (v.contains("texture") && check_.picture(v["texture"], place, "texture", p.texture) && p.texture.isFrame())
            check_.error(place, "a particle \"texture\" must be a picture file, not a sheet frame");
        if (v.contains("totalParticles"))
            check_.integer(v["totalParticles"], place, "totalParticles", p.totalParticles, 1, 10000);
        // Pairs each field name with the member it fills, so these plain numbers share one loop
        // and the common limit of number. A new entry also needs its name in ownFields, or it is
        // reported as unknown before it gets here. Fields with rules of their own are handled
        // separately.
        const std::pair<const char*, float*> scalars[] = {
            {"duration", &p.duration},       {"life", &p.life},
            {"lifeVar", &p.lifeVar},         {"speed", &p.speed},
            {"speedVar", &p.speedVar},       {"angle", &p.angle},
            {"angleVar", &p.angleVar},       {"radialAccel", &p.radialAccel},
            {"radialAccelVar", &p.radialAccelVar}, {"tangentialAccel", &p.tangentialAccel},
            {"tangentialAccelVar", &p.tangentialAccelVar}, {"startSize", &p.startSize},
            {"startSizeVar", &p.startSizeVar}, {"endSize", &p.endSize},
            {"endSizeVar", &p.endSizeVar},   {"startSpin", &p.startSpin},
            {"startSpinVar", &p.startSpinVar}, {"endSpin", &p.endSpin},
            {"endSpinVar", &p.endSpinVar},
        };
        for (const auto& [field, target] : scalars)
            if (v.contains(field)) check_.number(v[field], place, field, *target);
        if (v.contains("emissionRate")) {
            float r = 0;
            if (check_.number(v["emissionRate"], place, "emissionRate", r)) {
                if (r < 0) check_.error(place, "\"emissionRate\" must not be negative");
                else p.emissionRate = r;
            }
        }
        // Has to come after the loop above, which is what stores life.
        if (p.life < 0) check_.error(place, "\"life\" must not be negative");
        if (v.contains("gravity")) check_.numbers<2>(v["gravity"], place, "gravity", p.gravity);
        if (v.contains("posVar")) check_.numbers<2>(v["posVar"], place, "posVar", p.posVar);
        const std::pair<const char*, std::array<float, 4>*> colours[] = {
            {"startColor", &p.startColor}, {"startColorVar", &p.startColorVar},
            {"endColor", &p.endColor},     {"endColorVar", &p.endColorVar},
        };
        for (const auto& [field, target] : colours)
            if (v.contains(field)) check_.color4f(v[field], place, field, *target);
        if (v.contains("blend")) check_.blend(v["blend"], place, p.additive);
        if (v.contains("positionType")) {
            std::string s;
            if (check_.string(v["positionType"], place, "positionType", s)) {
                if (s == "free") p.positionType = SceneParticleDef::PositionType::Free;
                else if (s == "relative") p.positionType = SceneParticleDef::PositionType::Relative;
                else if (s == "grouped") p.positionType = SceneParticleDef::PositionType::Grouped;
                else
                    check_.error(place, "\"positionType\" must be \"free\", \"relative\" or \"grouped\", not " +
                                            inQuotes(s));
            }
        }
    }

    // Reads length and loop before the tracks, because the loop rule needs both and readTrack
    // compares each key's time with the length. A timeline without tracks is accepted.
    void readTimeline(const json& v, SceneDocument& doc) {
        const std::string place = "timeline";
        if (!check_.isObject(v, place)) return;
        check_.rejectUnknown(v, place, {"length", "loop", "tracks", "note"});
        SceneTimeline& tl = doc.timeline;
        if (!v.contains("length")) {
            check_.error(place, "missing \"length\" (seconds)");
        } else if (check_.number(v["length"], place, "length", tl.length) && (tl.length < 0 || tl.length > 3600)) {
            check_.error(place, "\"length\" must be from 0 to 3600 seconds");
        }
        if (v.contains("loop")) check_.boolean(v["loop"], place, "loop", tl.loop);
        // A length of 0 is accepted as long as the timeline does not loop. Testing the stored
        // values rather than the fields also catches a loop whose length was left out, if the
        // default length is not above 0.
        if (tl.loop && tl.length <= 0) check_.error(place, "a looping timeline needs a length above 0");
        if (!v.contains("tracks")) return;
        const json& tracks = v["tracks"];
        if (!tracks.is_array()) {
            check_.error(place, "\"tracks\" must be an array");
            return;
        }
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            SceneTrack track;
            track.place = place + ".tracks[" + std::to_string(i) + "]";
            // track.place is set before the call because readTrack takes its message prefix from
            // it. A track with any problem is dropped.
            if (readTrack(tracks[i], doc, track)) tl.tracks.push_back(std::move(track));
        }
    }

    // Problems that leave the rest readable only clear ok, so a wrong node name and a bad key are
    // both named in one run. It returns early where nothing more can be judged: without a known
    // property, for example, there is no telling what a key's value should look like.
    bool readTrack(const json& v, const SceneDocument& doc, SceneTrack& track) {
        const std::string& place = track.place;
        if (!check_.isObject(v, place)) return false;
        check_.rejectUnknown(v, place, {"node", "property", "keys", "note"});
        bool ok = true;
        const SceneNodeDef* node = nullptr;
        if (!v.contains("node")) {
            check_.error(place, "missing \"node\"");
            ok = false;
        } else if (check_.string(v["node"], place, "node", track.node)) {
            node = doc.findNode(track.node);
            if (!node) {
                check_.error(place, "no node is named " + inQuotes(track.node));
                ok = false;
            }
        } else {
            ok = false;
        }
        static const std::map<std::string, SceneProperty> properties = {
            {"position", SceneProperty::Position}, {"scale", SceneProperty::Scale},
            {"rotation", SceneProperty::Rotation}, {"opacity", SceneProperty::Opacity},
            {"color", SceneProperty::Color},       {"visible", SceneProperty::Visible},
            {"frame", SceneProperty::Frame},
        };
        std::string prop;
        if (!v.contains("property")) {
            check_.error(place, "missing \"property\"");
            return false;
        }
        if (!check_.string(v["property"], place, "property", prop)) return false;
        auto found = properties.find(prop);
        if (found == properties.end()) {
            check_.error(place, "unknown property " + inQuotes(prop) +
                                    " (position, scale, rotation, opacity, color, visible or frame)");
            return false;
        }
        track.property = found->second;
        // node is null when the name was missing or not found, which has been reported already.
        // Frame is the only property tied to a node type; the others are accepted on every type.
        if (node && track.property == SceneProperty::Frame && node->type != SceneNodeType::Sprite) {
            check_.error(place, "a frame track needs a sprite, but " + inQuotes(track.node) + " is a " +
                                    sceneNodeTypeName(node->type));
            ok = false;
        }
        if (!v.contains("keys") || !v["keys"].is_array() || v["keys"].empty()) {
            check_.error(place, "\"keys\" must be an array of at least one key");
            return false;
        }
        const json& keys = v["keys"];
        // Below the smallest time a key may have, which is 0.
        float lastTime = -1;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            SceneKey key;
            std::string keyPlace = place + ".keys[" + std::to_string(i) + "]";
            bool timeRead = false;
            bool keyOk = readKey(keys[i], keyPlace, track.property, key, timeRead);
            if (!keyOk) ok = false;
            // Without a usable time there is nothing to compare, so lastTime keeps the time of the
            // last key that had one. When only the value or ease is wrong, timeRead is true and
            // the order is still checked.
            if (!timeRead) continue;
            // A key exactly at the end is allowed.
            if (key.time > doc.timeline.length) {
                check_.error(keyPlace, "time " + formatNumber(key.time) + " is past the timeline's length " +
                                           formatNumber(doc.timeline.length));
                ok = false;
            }
            if (i > 0 && key.time <= lastTime) {
                check_.error(keyPlace, "time " + formatNumber(key.time) + " is not after the previous key's time " +
                                           formatNumber(lastTime));
                ok = false;
            }
            // Updated even after an order error, so each key is measured against its direct
            // predecessor. With times 0, 2, 1, 1.5 only the third key is reported, because 1.5 is
            // then compared with 1.
            lastTime = key.time;
            if (keyOk) track.keys.push_back(key);
        }
        return ok;
    }

    // Reads one key, with property deciding how "value" is read and which member of key receives
    // it: numbers go to key.value, true or false to key.flag, pictures to key.picture. timeRead is
    // set separately from the result, so the caller can check the order of times even when the
    // rest of the key is bad. The caller must pass it in as false.
    bool readKey(const json& v, const std::string& place, SceneProperty property, SceneKey& key, bool& timeRead) {
        if (!check_.isObject(v, place)) return false;
        check_.rejectUnknown(v, place, {"time", "value", "ease", "note"});
        if (!v.contains("time")) {
            check_.error(place, "missing \"time\"");
            return false;
        }
        if (!check_.number(v["time"], place, "time", key.time)) return false;
        if (key.time < 0) {
            check_.error(place, "\"time\" must not be negative");
            return false;
        }
        timeRead = true;
        if (v.contains("ease")) {
            static const std::map<std::string, SceneEase> eases = {
                {"linear", SceneEase::Linear}, {"in", SceneEase::In}, {"out", SceneEase::Out},
                {"inOut", SceneEase::InOut},   {"step", SceneEase::Step},
            };
            std::string e;
            if (!check_.string(v["ease"], place, "ease", e)) return false;
            auto found = eases.find(e);
            if (found == eases.end()) {
                check_.error(place, "unknown ease " + inQuotes(e) + " (linear, in, out, inOut or step)");
                return false;
            }
            key.ease = found->second;
        }
        if (!v.contains("value")) {
            check_.error(place, "missing \"value\"");
            return false;
        }
        const json& value = v["value"];
        switch (property) {
        case SceneProperty::Position: {
            std::array<float, 2> p{};
            if (!check_.numbers<2>(value, place, "value", p)) return false;
            // Two-part values leave the third slot at 0; only colour uses all three.
            key.value = {p[0], p[1], 0};
            return true;
        }
        case SceneProperty::Scale: {
            if (value.is_number()) {
                float s = 1;
                if (!check_.number(value, place, "value", s)) return false;
                key.value = {s, s, 0};
                return true;
            }
            std::array<float, 2> s{};
            if (!check_.numbers<2>(value, place, "value", s)) return false;
            key.value = {s[0], s[1], 0};
            return true;
        }
        case SceneProperty::Rotation: return check_.number(value, place, "value", key.value[0]);
        case SceneProperty::Opacity: {
            int o = 0;
            if (!check_.integer(value, place, "value", o, 0, 255)) return false;
            key.value[0] = static_cast<float>(o);
            return true;
        }
        case SceneProperty::Color: {
            std::array<int, 3> c{};
            if (!check_.color3(value, place, "value", c)) return false;
            key.value = {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2])};
            return true;
        }
        // A flag cannot be blended, so the ease becomes Step whatever the file says. An "ease"
        // given here is still checked for a known name above and then replaced. The frame property
        // below works the same way.
        case SceneProperty::Visible: key.ease = SceneEase::Step; return check_.boolean(value, place, "value", key.flag);
        case SceneProperty::Frame: key.ease = SceneEase::Step; return check_.picture(value, place, "value", key.picture);
        }
        // Reached only if property matches no case above, so a new SceneProperty without a case
        // makes its keys fail instead of passing unread.
        return false;
    }

    // %g drops trailing zeros, so messages show 2.5 where std::to_string would give 2.500000. It
    // keeps six significant digits.
    static std::string formatNumber(float f) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
        return buf;
    }

    // Held by reference, so the Checker has to outlive the reader.
    Checker& check_;
    std::set<std::string> names_;
};

// Depth first, a parent before its children, so the first match in file order wins. The result
// points into the tree and stays valid only while the vectors holding the nodes are not changed.
const SceneNodeDef* findIn(const SceneNodeDef& node, const std::string& name) {
    if (node.name == name) return &node;
    for (const auto& child : node.children)
        if (const SceneNodeDef* found = findIn(child, name)) return found;
    return nullptr;
}

}  // namespace

// Goes through the table by value, which is slow but fine for messages. The reference in the loop
// matters: c_str() then points into the static map and not into a copy that dies with the loop.
const char* sceneNodeTypeName(SceneNodeType type) {
    for (const auto& [name, t] : nodeTypes())
        if (t == type) return name.c_str();
    return "node";
}

const SceneNodeDef* SceneDocument::findNode(const std::string& name) const {
    // Unnamed nodes have an empty name, so without this test a search for "" would return the
    // first of them.
    if (name.empty()) return nullptr;
    return findIn(root, name);
}

namespace {

// Builds the tree as json::parse would, but hands every failure back with the
// byte where it happened instead of throwing: a number beyond the double
// range, for one, comes as an exception that carries no line or column.
class TreeBuilder : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    // The false tells the base class not to throw on parse errors.
    explicit TreeBuilder(json& root) : json_sax_dom_parser(root, false) {}

    // Hides the base class's handler of the same name. sax_parse is a template over the handler
    // type and is given a TreeBuilder pointer, so it calls this one. Returning false ends the
    // parse, which makes sax_parse return false too.
    bool parse_error(std::size_t byte, const std::string& /*token*/, const nlohmann::detail::exception& e) {
        failedAt = byte;
        message = e.what();
        // Separates broken syntax, whose message already holds line and column, from other
        // failures such as a number too large for a double, whose message does not.
        syntax = dynamic_cast<const json::parse_error*>(&e) != nullptr;
        return false;
    }

    std::size_t failedAt = 0;
    std::string message;
    bool syntax = false;
};

// "line L, column C" of a byte offset, counted as the JSON library counts
// them (columns from 1, the byte itself included).
std::string lineAndColumn(std::string_view text, std::size_t byte) {
    // An error at the end of the text may be reported past its last byte, so the offset is limited
    // before it is used as a loop bound.
    byte = std::min(byte, text.size());
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < byte; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(byte - lineStart);
}

std::string failureText(const TreeBuilder& builder, std::string_view text) {
    const std::string& what = builder.message;
    if (builder.syntax) {
        // The library's message reads "[json.exception.parse_error.101] parse
        // error at line L, column C: ..."; keep the part from "line".
        auto at = what.find("line ");
        if (at != std::string::npos) return what.substr(at);
    }
    // Cuts the bracketed prefix and the space after it: "[json.exception.out_of_range.406] number
    // overflow parsing '1e999'" leaves "number overflow parsing '1e999'". A message without a
    // bracket is kept whole.
    std::string reason = what.substr(what.find(']') == std::string::npos ? 0 : what.find(']') + 2);
    if (what.find("out_of_range.406") != std::string::npos) reason = "number out of range (" + reason + ")";
    return lineAndColumn(text, builder.failedAt) + ": " + reason;
}

}  // namespace

// Returns either a document and no errors, or errors and no document. Failures come back in the
// result, so callers need to look there rather than catch exceptions from the JSON library.
SceneParseResult parseSceneDocument(std::string_view text, const std::string& fileName) {
    SceneParseResult result;
    Checker check(fileName);
    json doc;
    try {
        TreeBuilder builder(doc);
        // Takes the whole text as one value, so anything but white space after it is a failure
        // too. With broken JSON there is no tree worth checking, so this gives a single error and
        // returns.
        if (!json::sax_parse(text.begin(), text.end(), &builder)) {
            result.errors.push_back(fileName + ": " + failureText(builder, text));
            return result;
        }
        SceneDocument document;
        DocumentReader reader(check);
        reader.readDocument(doc, document);
        // Has to come before the errors are moved out in the next statement. The moved-from list
        // would normally be empty, ok() would then be true, and a faulty document would be handed
        // out.
        if (check.ok()) result.document = std::move(document);
        result.errors = std::move(check.errors());
    } catch (const std::exception& e) {
        // Whatever else the reader trips over is an unreadable file too, never
        // an exception that ends the program.
        result.document.reset();
        result.errors.push_back(fileName + ": cannot be read: " + e.what());
    }
    return result;
}

}  // namespace eng
