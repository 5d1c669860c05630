/*
 * Checks that the files, texts and pictures the game asks for exist and have the shape its screens
 * expect. One ContentData serves tables, key-value texts and raw bytes by path, and findings go
 * back into it through problem(), so a failed test does not stop the ones after it. checkAll runs
 * the complete set and checkAssets the asset part, taking expected names from the lists in
 * AssetLists and from tables such as guanka, theme and sbi. Many size and format tests stay silent
 * about an absent file because an existence check reports it, so a path tested for size must also
 * be on an existence list.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AssetLists.h"
#include "Checks.h"
#include "Pools.h"
#include "data/T_String.h"

namespace {

// Tests existence alone, by exact path. The role ends up in the message, as in "missing (sound)",
// and tells the reader which part of the game wants the file.
void checkFiles(ContentData& data, const std::vector<std::string>& paths, const std::string& role) {
    for (const auto& path : paths)
        if (!data.exists(path)) data.problem(path, "", "missing (" + role + ")");
}

// Characters of UTF-8 text in order (bytes that do not decode are skipped).
std::vector<char32_t> utf8Characters(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = text[i];
        // The top bits of the lead byte give the number of bytes that follow: 110 means one, 1110
        // two, 11110 three. A byte starting with 10 belongs inside a sequence, so here it gets -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the text is dropped byte by byte, so text[i + k] below
        // stays inside the string. With two bytes left and extra 2, i + 2 equals the size and the
        // byte is skipped.
        if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) {
            ++i;
            continue;
        }
        // The mask removes the length bits, leaving 0x0F for two extra bytes. E4 B8 AD gives 4,
        // then 4 * 64 + 0x38 = 0x138, then 0x138 * 64 + 0x2D = 0x4E2D.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

std::set<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> chars = utf8Characters(text);
    return {chars.begin(), chars.end()};
}

// Works in passes: required keys with their placeholders, lengths in characters, blanks left for
// values drawn on top, then keys built from reward words and level conditions. The length and
// blank passes skip absent keys because textKeys() lists those keys too and the first pass reports
// them.
void checkTexts(ContentData& data) {
    const std::string file = "ini/lang.zh.kv";
    const auto& lang = data.kv("lang.zh");
    // An empty value counts as missing and ends the test for that key, so its placeholders are not
    // reported as well. A placeholder must occur literally: "#num2#" does not satisfy "#num#".
    auto need = [&](const std::string& key, const std::vector<std::string>& placeholders) {
        auto it = lang.find(key);
        if (it == lang.end() || it->second.empty()) {
            data.problem(file, "key " + key, "missing or empty");
            return;
        }
        for (const auto& p : placeholders)
            if (it->second.find(p) == std::string::npos) data.problem(file, "key " + key, "lacks the placeholder " + p);
    };
    for (const auto& [key, placeholders] : textKeys()) need(key, placeholders);
    // Texts shown on one line of a fixed box (or a few lines of one), in characters at their
    // font size: button captions, counters, hint lines.
    std::vector<std::pair<std::string, std::size_t>> widest = {
        {"Common_NextLevelBtn", 4}, {"Common_OkBtn", 3}, {"Common_ComeIn", 3}, {"Common_AgainBtn", 4},
        {"Common_GoOnBtn", 3}, {"Common_CancelBtn", 3}, {"Common_GoodBtn", 3}, {"Common_jcBtn", 3},
        {"Common_EndGameBtn", 4}, {"Common_ContinueGameBtn", 4}, {"btn_reset", 4}, {"TrafficIndexDialog_btn_buy", 4},
        {"TrafficIndexDialog_btn_go", 4}, {"TrafficIndexDialog_btn_start", 4}, {"LifeUpingDialog_AddLifeButton", 5},
        {"AwardLevelUnlockDialog_UnClockTTF", 5}, {"AwardLevelUnlockDialog_UnClockZGTTF", 5},
        {"Common_Multiply", 1}, {"Common_Full", 2}, {"ge", 1}, {"Common_Gold", 1}, {"Common_RMB", 1},
        {"misssecurity", 18}, {"pushkelo", 6}, {"firstguaidapple", 15}, {"securitything", 6},
        {"IntroduceBoxDialog_InfoTTF_0", 36}, {"IntroduceBoxDialog_InfoTTF_1", 36}};
    for (int n = 2; n <= 5; ++n) widest.push_back({"IntroduceBoxDialog_InfoTTF_" + std::to_string(n), 20});
    for (int n = 0; n <= 20; ++n) widest.push_back({"loadingtips" + std::to_string(n), 68});
    for (const char* key : {"zajindan", "hitEgg", "boduyaoyaole", "shakeyourphone", "guaguaka", "guaguale", "mofaball",
                            "needMoney"})
        widest.push_back({key, 26});
    for (const auto& [key, most] : widest) {
        auto it = lang.find(key);
        if (it == lang.end()) continue;
        // Counts decoded characters, not bytes, since a common CJK character takes three bytes in
        // UTF-8. With a limit of 4, a four-character caption of 12 bytes passes and five
        // characters are reported.
        std::size_t n = utf8Characters(it->second).size();
        if (n > most)
            data.problem(file, "key " + key, std::to_string(n) + " characters where " + std::to_string(most) + " fit");
    }
    // Labels with child values centred at fixed shares of their width need blanks there, as
    // wide as the value drawn over them (counted in characters: the texts are CJK, every
    // character one em wide; a value's width is in ems of the label's font: a theme name of
    // up to four characters, "100%", a percentage, a prize picture, a count). A value that
    // would run over a character, or past either end, is a problem.
    struct Gap {
        double share;
        double ems;
    };
    const std::vector<std::pair<std::string, std::vector<Gap>>> gaps = {
        {"PassEvaluationDialog_Time", {{0.73, 0}}},
        {"FindHiddenMissionBox_InfoTTF1", {{0.465, 4}, {0.84, 3}}},
        {"FindHiddenMissionBox_InfoTTF2", {{0.295, 2.5}, {0.70, 1.6}}},
        {"FindHiddenMissionBox_InfoTTF3", {{0.38, 2.1}}},
        {"NewThemeOpenBox_InfoTTF1", {{0.30, 4}, {0.70, 1.6}}},
        {"NewThemeOpenBox_InfoTTF2", {{0.23, 1.9}}}};
    for (const auto& [key, places] : gaps) {
        auto it = lang.find(key);
        if (it == lang.end()) continue;
        std::vector<char32_t> chars = utf8Characters(it->second);
        const double n = static_cast<double>(chars.size());
        auto blank = [](char32_t c) { return c == U' ' || c == U'\u3000'; };
        for (const Gap& gap : places) {
            // One character is one unit, so positions compare directly with indexes. With 20
            // characters, share 0.465 and 4 ems, the centre is 9.3 and the value spans 7.3 to
            // 11.3, so characters 7 to 11 must be blank.
            const double centre = gap.share * n;
            const double lo = centre - gap.ems / 2;
            const double hi = centre + gap.ems / 2;
            bool fits = lo >= 0 && hi <= n;
            for (std::size_t i = 0; fits && i < chars.size(); ++i) {
                // How much of character i's cell, from i to i + 1, lies under the value; zero or
                // negative where they do not meet. Contact of up to 0.05 of a character is
                // tolerated, so a value that just touches its neighbour passes.
                const double overlap = std::min(hi, i + 1.0) - std::max(lo, static_cast<double>(i));
                if (overlap > 0.05 && !blank(chars[i])) fits = false;
            }
            // A value of no width still needs the character under its centre blank.
            const std::size_t at = static_cast<std::size_t>(centre);
            // The loop cannot reject a value of zero width, so this test replaces its verdict.
            // Share 0.73 of 10 characters gives 7.3, and the character at index 7 must be blank.
            // The size test covers an empty text.
            if (gap.ems == 0) fits = at < chars.size() && blank(chars[at]);
            if (!fits)
                data.problem(file, "key " + key, "no blank at " + std::to_string(int(gap.share * 100 + 0.5)) +
                                                     " % of the text wide enough for the value drawn over it");
        }
    }
    for (const auto& word : rewardWords(data)) {
        need(word, {});
        need("getgift_" + word, {"#num#"});
        need("ReceiveRewardsSceneDialog_" + word + "_Tips", {});
    }
    // Condition texts for every condition name the levels use.
    for (const auto& [id, row] : data.table("guanka"))
        for (const char* column : {"sub_condition_k1", "sub_condition_k2"})
            if (!cell(row, column).empty() && !lang.count("pc_" + cell(row, column)))
                data.problem(file, "key pc_" + cell(row, column), "missing (condition of level " + id + ")");
}

// Starts with the existence lists, then tests size or pixel format of pictures that the game cuts,
// wipes or lines up. Where pngSize or pngColourType gives no result, the test passes over the
// picture.
void checkPictures(ContentData& data) {
    for (const auto& [group, paths] : pictureGroups()) checkFiles(data, paths, group);
    for (const auto& word : rewardWords(data))
        checkFiles(data, {"sbResources/ReceiveRewardsDialog/" + word + ".png"}, "reward picture");
    // The first digit whose size can be read sets the width for its prefix, and later digits are
    // compared with it: if 0 is 20 wide and 7 is 18, the problem names 7. The width starts afresh
    // per prefix, so the two sets may differ from each other.
    for (const auto& [prefix, digits] : std::map<std::string, int>{{"ziti/ss_", 10}, {"ziti/zhao_", 10}}) {
        int width = -1;
        for (int d = 0; d < digits; ++d) {
            auto size = data.pngSize(prefix + std::to_string(d) + ".png");
            if (!size) continue;  // reported as missing above
            if (width < 0) width = size->first;
            else if (size->first != width)
                data.problem(prefix + std::to_string(d) + ".png", "", "digits of one prefix must share one width");
        }
    }
    // Tip bubbles are drawn from a 41x44 rectangle of their picture.
    for (const char* corner : {"lefttop", "leftbottom", "rightbottom", "righttop"}) {
        const std::string path = std::string("sbResources/Common/tips_") + corner + ".png";
        auto size = data.pngSize(path);
        if (size && (size->first < 41 || size->second < 44)) data.problem(path, "", "smaller than 41x44");
    }
    // The scratch card reads its cover's alpha per pixel; the crystal ball's box is its wipe area.
    if (auto type = data.pngColourType("shake/gua_pic.png"); type && *type != 6)
        data.problem("shake/gua_pic.png", "", "must be an 8-bit RGBA picture (its alpha is read per pixel)");
    if (auto ball = data.pngSize("shake/ball_ku.png"); ball && (ball->first <= 12 || ball->second <= 12))
        data.problem("shake/ball_ku.png", "", "too small to wipe (needs more than 12 points each way)");
    if (auto row = data.pngSize("sbResources/Traffic/rowup.png"); row && (row->first < 30 || row->second < 39))
        data.problem("sbResources/Traffic/rowup.png", "", "smaller than 30x39");
    // Traffic dialog: a path panel and a vehicle per traffic theme, stop numbers up to the longest run.
    std::map<std::string, int> runs;
    // Counts traffic levels per theme. The largest count decides how many number pictures are
    // needed: themes with 3 and 5 levels need num_1 to num_5, and without traffic levels none are
    // asked for.
    for (const auto& [id, row] : data.table("guanka"))
        if (cell(row, "caty") == "trans") ++runs[cell(row, "theme")];
    int longest = 0;
    for (const auto& [theme, n] : runs) {
        checkFiles(data, {"sbResources/Traffic/bg." + theme + ".png", "sbResources/Traffic/" + theme + ".big.png"},
                   "traffic dialog");
        longest = std::max(longest, n);
    }
    for (int n = 1; n <= longest; ++n) checkFiles(data, {"sbResources/Traffic/num_" + std::to_string(n) + ".png"}, "traffic dialog");
    auto top = data.pngSize("FindCore/topBackGround.png");
    if (top && top->first < 800) data.problem("FindCore/topBackGround.png", "", "narrower than the 800-point window");
}

// The world map: station pictures for every button colour, traffic pictures
// for every theme with traffic levels, the panels, doors, buildings and scenery.
void checkMapPictures(ContentData& data) {
    std::set<std::string> colours, traffic;
    std::set<std::string> trafficThemes;
    // Must be filled before the theme loop, which uses it to decide whether a theme needs traffic
    // pictures. The level's theme cell has to equal the theme table's row id as text.
    for (const auto& [id, row] : data.table("guanka"))
        if (cell(row, "caty") == "trans") trafficThemes.insert(cell(row, "theme"));
    std::vector<std::string> files;
    for (const auto& [id, row] : data.table("theme")) {
        colours.insert(cell(row, "btnColor"));
        files.push_back("blocks/bg" + id + ".png");
        if (trafficThemes.count(id)) {
            traffic.insert(cell(row, "trafficColor"));
            // This name uses the colour as a number, while the traffic and trafficPass names below
            // use the cell text unchanged.
            files.push_back("blocks/trafficTool" + std::to_string(std::atoi(cell(row, "trafficColor").c_str())) + ".png");
        }
    }
    for (const auto& b : colours)
        for (const char* pattern : {"beginAndEnd", "missionOpen", "littlemissionOpen", "missionGift_", "theme"})
            files.push_back("blocks/" + std::string(pattern) + b + ".png");
    for (const auto& t : traffic) {
        files.push_back("blocks/traffic" + t + ".png");
        files.push_back("blocks/trafficPass" + t + ".png");
    }
    files.push_back("blocks/trafficTool1.png");
    for (int d = 1; d <= 4; ++d) {
        files.push_back("blocks/hideCloseDoor" + std::to_string(d) + ".png");
        files.push_back("blocks/hideOpenDoor" + std::to_string(d) + ".png");
    }
    for (int k = 0; k <= 5; ++k)
        for (const char* pattern : {"blocks/hideConstruction", "blocks/special_h_", "blocks/special_c_", "blocks/special_n_"})
            files.push_back(pattern + std::to_string(k) + ".png");
    for (int t = 1; t <= 20; ++t) files.push_back("Story/story" + std::to_string(t) + ".png");
    checkFiles(data, files, "world map");
    auto strip = data.pngSize("blocks/little_map_tiao.png");
    if (strip && (strip->first != 11 || strip->second < 154))
        data.problem("blocks/little_map_tiao.png", "", "must be 11 pixels wide and at least 154 tall");
    // The foreground grass moves 2.5 times the scroll: its 22 tiles must cover the whole map.
    int allWidth = 0;
    for (const auto& [id, row] : data.table("theme")) allWidth += cellNumber(row, "width");
    auto grass = data.pngSize("blocks/grass/1ceng_01.png");
    // The scroll ends at allWidth - 800, and the grass must still fill one window there. A map
    // 8000 wide needs 2.5 * 7200 + 800 = 18800, so a tile must be at least 855 wide, as 22 * 855 =
    // 18810.
    if (grass && 22.0 * grass->first < 2.5 * (allWidth - 800) + 800)
        data.problem("blocks/grass/1ceng_01.png", "", "22 tiles do not cover the map (a gap shows at the end)");
}

// Searches the plist as text without parsing it, so a frame name must stand directly between its
// key tags. An unreadable sheet is reported once and its frames are not looked for.
void checkSheets(ContentData& data) {
    for (const auto& [sheet, frames] : sheetFrames()) {
        auto text = data.read(sheet);
        if (!text) {
            data.problem(sheet, "", "missing (sprite sheet)");
            continue;
        }
        for (const auto& frame : frames)
            if (text->find("<key>" + frame + "</key>") == std::string::npos)
                data.problem(sheet, frame, "frame missing from the sheet");
        std::size_t at = text->find("<key>textureFileName</key>");
        // The second key name is tried when the first is not found. The searches below start from
        // the position found before, so the string taken is the first one after the key, and a
        // failed step carries npos through to the single test at the end.
        if (at == std::string::npos) at = text->find("<key>realTextureFileName</key>");
        std::size_t open = at == std::string::npos ? std::string::npos : text->find("<string>", at);
        std::size_t close = open == std::string::npos ? std::string::npos : text->find("</string>", open);
        if (close == std::string::npos) {
            data.problem(sheet, "", "names no page picture (textureFileName)");
            continue;
        }
        std::string page = text->substr(open + 8, close - open - 8);
        // The page picture is looked up beside its sheet: sbResources/jinbi/jinbi.plist gives the
        // folder sbResources/jinbi/, and nm.plist gives an empty one.
        std::string folder = sheet.substr(0, sheet.rfind('/') + 1);
        if (sheet.find('/') == std::string::npos) folder.clear();
        if (!data.exists(folder + page)) data.problem(sheet, "", "page picture " + folder + page + " missing");
    }
}

// The characters a TrueType/OpenType font maps (cmap formats 4 and 12).
std::set<char32_t> fontCharacters(const std::string& font) {
    std::set<char32_t> out;
    // Font files store the high byte first. Both readers return 0 when the value would run past
    // the end of the file, and the uint8_t casts keep bytes above 0x7F from turning negative.
    auto u16 = [&](std::size_t at) { return at + 2 <= font.size() ? unsigned(uint8_t(font[at])) << 8 | uint8_t(font[at + 1]) : 0u; };
    auto u32 = [&](std::size_t at) { return at + 4 <= font.size() ? u16(at) << 16 | u16(at + 2) : 0u; };
    unsigned tables = u16(4);
    std::size_t cmap = 0;
    for (unsigned t = 0; t < tables; ++t)
        if (font.compare(12 + 16 * t, 4, "cmap") == 0) cmap = u32(12 + 16 * t + 8);
    if (!cmap) return out;
    unsigned subtables = u16(cmap + 2);
    for (unsigned k = 0; k < subtables; ++k) {
        // Subtable offsets count from the start of the cmap table, not of the file. Characters
        // from several subtables are merged into one set.
        std::size_t at = cmap + u32(cmap + 4 + 8 * k + 4);
        unsigned format = u16(at);
        if (format == 4) {
            unsigned segments = u16(at + 6) / 2;
            // Two bytes of padding separate the end codes from the start codes, hence the + 2:
            // with 3 segments the ends begin at 14 and the starts at 22. Code 0xFFFF closes the
            // segment list and is not taken as a character.
            std::size_t ends = at + 14, starts = ends + 2 * segments + 2;
            for (unsigned seg = 0; seg < segments; ++seg)
                for (unsigned c = u16(starts + 2 * seg); c <= u16(ends + 2 * seg) && c != 0xFFFF; ++c) out.insert(c);
        } else if (format == 12) {
            unsigned groups = u32(at + 12);
            // A group takes 12 bytes: first code, last code and glyph number, with both codes
            // included in the range. The 0x110000 limit ends a group where Unicode ends, whatever
            // its last code says.
            for (unsigned g = 0; g < groups; ++g)
                for (char32_t c = u32(at + 16 + 12 * g); c <= u32(at + 16 + 12 * g + 4) && c < 0x110000; ++c) out.insert(c);
        }
    }
    return out;
}

// Every character the labels of the cartoon font can be asked to draw.
void checkFontCoverage(ContentData& data) {
    auto font = data.read("fonts/cartoon.ttf");
    if (!font) return;  // reported as missing
    std::set<char32_t> have = fontCharacters(*font);
    if (have.empty()) {
        data.problem("fonts/cartoon.ttf", "", "no character map found");
        return;
    }
    auto check = [&](const std::string& file, const std::string& where, const std::string& text) {
        // Codes below 0x20, such as line breaks, need no glyph. A reported character is added to
        // have, so the problem names the first text that uses it, and the order of the calls below
        // decides which that is.
        for (char32_t c : codePoints(text))
            if (c >= 0x20 && !have.count(c)) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "U+%04X", unsigned(c));
                data.problem("fonts/cartoon.ttf", hex, "missing, used by " + file + " " + where);
                have.insert(c);  // once per character
            }
    };
    for (const char* language : {"lang.zh", "lang.en"})
        for (const auto& [key, value] : data.kv(language))
            check(std::string("ini/") + language + ".kv", "key " + key, value);
    for (const auto& [id, row] : data.table("theme")) {
        check("db/theme.table", "row " + id, cell(row, "name"));
        check("db/theme.table", "row " + id, cell(row, "ticket"));
    }
    for (const auto& [id, row] : data.table("item")) check("db/item.table", "row " + id, cell(row, "targets"));
    for (const auto& [id, row] : data.table("guidwords")) check("db/guidwords.table", "row " + id, cell(row, "words"));
    check("the round's labels", "", "0123456789+-X?=:/()%.×");
}

// Tests presence first, since checkFontCoverage returns quietly without cartoon.ttf. The clock
// font is a text description with a page picture; a problem with the page does not stop the glyph
// test.
void checkFonts(ContentData& data) {
    checkFiles(data, {"fonts/cartoon.ttf", "fonts/kivu_number.ttf", "fonts/banana.ttf"}, "font");
    checkFontCoverage(data);
    auto fnt = data.read("fonts/time.fnt");
    if (!fnt) {
        data.problem("fonts/time.fnt", "", "missing (the round clock)");
        return;
    }
    std::size_t at = fnt->find("file=\"");
    if (at == std::string::npos) {
        data.problem("fonts/time.fnt", "", "no page file");
    } else {
        std::size_t end = fnt->find('"', at + 6);
        std::string page = "fonts/" + fnt->substr(at + 6, end - at - 6);
        if (!data.exists(page)) data.problem("fonts/time.fnt", "", "page picture " + page + " missing");
    }
    // The trailing space keeps a short code from matching a longer one: '0' is searched as "char
    // id=48 ", which "char id=480 " does not contain.
    for (char c : std::string("0123456789:"))
        if (fnt->find("char id=" + std::to_string(int(c)) + " ") == std::string::npos)
            data.problem("fonts/time.fnt", "", std::string("no glyph for '") + c + "'");
}

// Walks the tree depth first and adds to both containers, so the caller passes them in empty. If
// two nodes share a member name, the one visited later sets the type, and a node without a type is
// stored with an empty one.
void collectNodes(const nlohmann::json& node, std::map<std::string, std::string>& members,
                  std::set<std::string>& classes) {
    if (!node.is_object()) return;
    if (node.contains("member") && node["member"].is_string())
        members[node["member"].get<std::string>()] = node.value("type", "");
    if (node.contains("class") && node["class"].is_string()) classes.insert(node["class"].get<std::string>());
    if (node.contains("children") && node["children"].is_array())
        for (const auto& child : node["children"]) collectNodes(child, members, classes);
}

// True when, at the end of the timeline, a node holding the others is hidden
// or every picture has faded out.
bool endsInvisible(const nlohmann::json& doc) {
    if (!doc.contains("timeline") || !doc["timeline"].contains("tracks")) return false;
    std::map<std::string, int> childCount;
    std::set<std::string> pictures;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
        std::string name = node.value("name", "");
        std::string type = node.value("type", "");
        if (type == "sprite" || type == "particles" || type == "label") pictures.insert(name);
        if (node.contains("children")) {
            childCount[name] = int(node["children"].size());
            for (const auto& child : node["children"]) walk(child);
        }
    };
    walk(doc["root"]);
    std::set<std::string> faded;
    for (const auto& track : doc["timeline"]["tracks"]) {
        const auto& keys = track["keys"];
        if (keys.empty()) continue;
        // Only the last key of a track counts. With sprites a and b, both need a track ending at
        // opacity 0 or at visible false; if b ends above 0, the result is false. Hiding a node
        // that has children settles the answer at once.
        const auto& last = keys.back()["value"];
        std::string node = track.value("node", ""), property = track.value("property", "");
        if (property == "visible" && last.is_boolean() && !last.get<bool>()) {
            if (childCount[node] > 0) return true;
            faded.insert(node);
        }
        if (property == "opacity" && last.is_number() && last.get<double>() <= 0) faded.insert(node);
    }
    for (const auto& p : pictures)
        if (!faded.count(p)) return false;
    // Without a sprite, particles or label node there is nothing to prove hidden, and the answer
    // is false.
    return !pictures.empty();
}

// Tests both directions: scenes in use must exist and suit their use, and rows of the sbi table
// must name existing files. A missing or unparsable scene is reported and skipped, because the
// later tests read its root.
void checkScenes(ContentData& data) {
    const std::string sbiFile = "db/sbi.table";
    const auto& sbi = data.table("sbi");
    std::map<std::string, const SceneUse*> uses;
    // The pointers lead into the static list behind sceneUses(), which outlives this function.
    for (const auto& use : sceneUses()) uses[use.path] = &use;
    for (const auto& [path, use] : uses) {
        const std::string file = "Scenebook/" + path;
        auto text = data.read(file);
        if (!text) {
            data.problem(file, "", "missing (scene file; the game exits without it)");
            continue;
        }
        // The false argument turns parse exceptions off: broken JSON yields a discarded value, so
        // one bad file does not end the run.
        nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object() || !doc.contains("root")) {
            data.problem(file, "", "not a scene document (JSON with a root node)");
            continue;
        }
        std::map<std::string, std::string> members;  // member name -> node type
        std::set<std::string> classes;
        collectNodes(doc["root"], members, classes);
        if (use->dialog) {
            if (doc["root"].value("class", "") != "ReceiveRewards")
                data.problem(file, "", "root class must be \"ReceiveRewards\"");
            if (!members.count("goodsPH")) data.problem(file, "", "no node with member \"goodsPH\" (where the prize goes)");
            if (members.count("bg") == 0 || members["bg"] != "sprite") data.problem(file, "", "no sprite with member \"bg\"");
        } else if (!classes.empty()) {
            data.problem(file, "", "effect files use only the default node classes (found \"" + *classes.begin() + "\")");
        }
        // A missing timeline becomes an empty object, so loop reads as false and a scene that must
        // loop is reported.
        const nlohmann::json& timeline = doc.contains("timeline") ? doc["timeline"] : nlohmann::json::object();
        if (use->loops && !timeline.value("loop", false))
            data.problem(file, "", "stays on screen with nothing restarting it: its timeline must loop");
        if (use->endsHidden && !endsInvisible(doc))
            data.problem(file, "", "is never removed: it must end invisible");
        auto row = sbi.find(path);
        // No row gives -1 and an empty cell gives 0. Both fail the call-back test and both lie
        // below the 3 frames a restarting scene needs.
        double frames = row == sbi.end() ? -1 : std::strtod(cell(row->second, "frames").c_str(), nullptr);
        if (use->callback && frames <= 0) data.problem(sbiFile, path, "no length (its end call-back would wait 5 s)");
        if (use->restarts && frames < 3) data.problem(sbiFile, path, "length below 3 frames (it would restart every frame)");
        if (frames > 0 && doc.contains("timeline") && doc["timeline"].contains("length")) {
            double length = doc["timeline"]["length"].get<double>();
            // Compares at 30 frames per second with one frame of tolerance: a 2-second file means
            // 60 frames, so 61 passes and 62 is reported.
            if (std::fabs(length * 30 - frames) > 1.0)
                data.problem(sbiFile, path, "frames " + cell(row->second, "frames") + " but the file runs " +
                                                std::to_string(length) + " s");
        }
    }
    for (const auto& [id, row] : sbi)
        if (!data.exists("Scenebook/" + id)) data.problem(sbiFile, id, "names a scene file that does not exist");
}

}  // namespace

// Starts from a fixed set and adds the kinds found in the gift and randgift cells of the levels.
// The text and picture checks build names from these words, so a new kind in a level asks for its
// texts and its picture without a change here.
std::set<std::string> rewardWords(ContentData& data) {
    std::set<std::string> words = {"gold", "key", "life", "atom", "leifeng"};
    for (const auto& [id, row] : data.table("guanka")) {
        if (!cell(row, "gift").empty())
            for (const auto& [kind, amount] : T_String::string2map_int(cell(row, "gift"))) words.insert(kind);
        if (!cell(row, "randgift").empty())
            for (const auto& piece : T_String::split(cell(row, "randgift"), ',')) {
                // The kind is the part before the colon, so "gold:5" gives gold; a piece without a
                // colon is taken whole. The word empty is left out, so no text or picture is asked
                // for it.
                std::string type = piece.substr(0, piece.find(':'));
                if (type != "empty") words.insert(type);
            }
    }
    return words;
}

void checkAssets(ContentData& data) {
    checkTexts(data);
    checkFiles(data, soundFiles(), "sound");
    for (const auto& path : soundFiles()) {
        auto bytes = data.read(path);
        if (!bytes || bytes->size() < 4) continue;
        bool id3 = bytes->compare(0, 3, "ID3") == 0;
        // An MP3 without an ID3 tag starts directly with a frame, whose first 11 bits are set:
        // 0xFF, then a byte such as 0xFB, where 0xFB & 0xE0 is 0xE0.
        bool frame = uint8_t((*bytes)[0]) == 0xFF && (uint8_t((*bytes)[1]) & 0xE0) == 0xE0;
        if (!id3 && !frame) data.problem(path, "", "not an MP3 file");
    }
    checkFiles(data, videoFiles(), "video");
    for (const auto& path : videoFiles()) {
        auto bytes = data.read(path);
        // An MP4 opens with a box whose size fills bytes 0 to 3 and whose type, ftyp, fills bytes
        // 4 to 7.
        if (bytes && (bytes->size() < 12 || bytes->compare(4, 4, "ftyp") != 0)) data.problem(path, "", "not an MP4 file");
    }
    checkFonts(data);
    checkPictures(data);
    checkMapPictures(data);
    checkSheets(data);
    checkScenes(data);
}

// Runs the complete set over one ContentData. It returns no verdict, so a caller has to get the
// outcome from data.
void checkAll(ContentData& data) {
    checkTextFiles(data);
    checkThemes(data);
    checkLevels(data);
    checkStationLayout(data);
    checkItems(data);
    checkCategories(data);
    checkLookAlikes(data);
    checkGuideWords(data);
    checkAssets(data);
    checkTranslations(data);
    checkTextFit(data);
}
