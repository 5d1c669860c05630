// Every text of every language measured against the box it is drawn in, with
// the font the game draws it in: button captions (which the buttons set
// smaller, but not past legibility), wrapped texts in fixed boxes (the lines
// must fit the box's height), and the labels that carry values drawn over
// blanks at fixed shares of their width.

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Checks.h"
#include "engine/widgets/TextLayout.h"

namespace {

// Measures each language's texts in the game's font and reports those that would not fit where
// they are drawn. checkTextFit makes sure SDL_ttf is running and hands over to TextFit, whose run
// reads the font's bytes and then puts each language through three passes: button captions,
// wrapped boxes and labels with gaps. The passes take their widths from Measure objects, which
// at() opens on the first use of a size and keeps for the languages that follow. Nothing is drawn
// or returned: a text that fails becomes a problem in ContentData under its language file.
constexpr const char* FONT = "fonts/cartoon.ttf";
constexpr float CAPTION_SHARE = 0.84f;  // as ExtMenuItemImage::CAPTION_WIDTH_SHARE
constexpr float SMALLEST_CAPTION = 0.7f;  // a caption set smaller than this is hard to read

// One font at one size, from the pack's bytes.
class Measure {
public:
    // SDL_RWFromConstMem does not copy, and an open font goes on reading from its stream, so the
    // object keeps its own copy of the bytes. The 1 passes the stream to SDL_ttf, which closes it
    // with the font or when opening fails.
    Measure(const std::string& bytes, int size) : bytes_(bytes) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
        font_ = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    }
    // The body runs before bytes_ is destroyed, so the font is closed while its memory still
    // stands.
    ~Measure() {
        if (font_) TTF_CloseFont(font_);
    }
    // A copy would hold the same font pointer and close it a second time.
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    bool ok() const { return font_ != nullptr; }
    float width(std::string_view text) const {
        if (text.empty()) return 0;
        int w = 0, h = 0;
        // A string_view need not end in a zero byte, but SDL_ttf reads up to one, hence the copy.
        std::string s(text);
        return TTF_SizeUTF8(font_, s.c_str(), &w, &h) == 0 ? static_cast<float>(w) : 0;
    }
    int lineSkip() const { return TTF_FontLineSkip(font_); }

private:
    std::string bytes_;
    TTF_Font* font_ = nullptr;
};

// kv is the name ContentData reads the texts by; file is the path tested for existence and named
// in the reports.
struct Language {
    std::string kv;    // "lang.zh"
    std::string file;  // "ini/lang.zh.kv"
};

const std::vector<Language>& languages() {
    static const std::vector<Language> all = {{"lang.zh", "ini/lang.zh.kv"}, {"lang.en", "ini/lang.en.kv"}};
    return all;
}

// Captions of dialog buttons: key, button picture, font size, the picture's
// left margin the caption keeps clear of (the lives button's heart).
struct Caption {
    const char* key;
    const char* picture;
    int size;
    float margin;
};

const std::vector<Caption>& captions() {
    static const std::vector<Caption> all = {
        {"Common_NextLevelBtn", "sbResources/Common/orangeBtn.png", 32, 0},
        {"Common_OkBtn", "sbResources/Common/orangeBtn.png", 32, 0},
        {"Common_ComeIn", "sbResources/Common/smallGreenBtn.png", 30, 0},
        {"Common_AgainBtn", "sbResources/Common/purpleBtn.png", 30, 0},
        {"Common_GoOnBtn", "sbResources/Common/smallGreenBtn.png", 28, 0},
        {"Common_CancelBtn", "sbResources/Common/smallBlueBtn.png", 28, 0},
        {"Common_GoodBtn", "sbResources/Common/orangeBtn.png", 30, 0},
        {"Common_jcBtn", "sbResources/Common/orangeBtn.png", 32, 0},
        {"Common_EndGameBtn", "sbResources/Common/purpleBtn.png", 30, 0},
        {"Common_ContinueGameBtn", "sbResources/Common/greenBtn.png", 30, 0},
        {"btn_reset", "sbResources/Common/orangeBtn.png", 30, 0},
        {"TrafficIndexDialog_btn_buy", "sbResources/Common/greenBtn.png", 30, 0},
        {"TrafficIndexDialog_btn_go", "sbResources/Common/blueBtn.png", 30, 0},
        {"TrafficIndexDialog_btn_start", "sbResources/Common/greenBtn.png", 32, 0},
        {"LifeUpingDialog_AddLifeButton", "sbResources/LifeUpingDialog/lifeBtn.png", 24, 50},
    };
    return all;
}

// Texts wrapped into a fixed box: its width and height in points.
struct Box {
    std::string key;
    int size;
    float width;
    // 0 asks for a single line, as fits() allows at least one whatever the height.
    float height;
};

// A label with a value centred at a share of its width; the value is the
// widest of `values` at `size`, or `points` wide (a picture).
struct Gap {
    double share;
    // Empty for a picture: points alone then gives the width, and size is not used.
    std::vector<std::string> values;
    int size;
    float points;
};

// An absent key gives an empty string, just as an empty text does, so callers need only one test
// for both.
std::string lookup(const T_Ini_Reader::Options& texts, const std::string& key) {
    auto it = texts.find(key);
    return it == texts.end() ? std::string() : it->second;
}

// Replaces the first occurrence only; a text without the mark comes back unchanged.
std::string replaced(std::string text, const std::string& mark, const std::string& value) {
    std::size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), value);
    return text;
}

// A content name as the language shows it, for `count` things.
std::string shownName(const T_Ini_Reader::Options& texts, bool chinese, const std::string& name, int count) {
    if (chinese) return name;
    // The entry may hold two forms around a bar: "cup|cups" gives "cup" for a count of 1 and
    // "cups" for 8. Without a bar the one form serves every count, and without an entry the
    // table's own name is measured.
    const std::string forms = lookup(texts, "name." + name);
    if (forms.empty()) return name;
    const std::size_t bar = forms.find('|');
    if (bar == std::string::npos) return forms;
    return count == 1 ? forms.substr(0, bar) : forms.substr(bar + 1);
}

class TextFit {
public:
    explicit TextFit(ContentData& data) : data_(data) {}

    void run() {
        auto font = data_.read(FONT);
        if (!font) return;  // reported as missing
        font_ = *font;
        for (const Language& language : languages()) {
            if (!data_.exists(language.file)) continue;  // the text-file check says so
            const T_Ini_Reader::Options& texts = data_.kv(language.kv);
            checkCaptions(language, texts);
            checkBoxes(language, texts);
            checkGaps(language, texts);
        }
    }

private:
    // Opens a size once and returns the same Measure from then on. The list holds pointers, so a
    // reference handed out earlier stays valid when a new size makes the vector grow; checkGaps
    // relies on this, as it keeps the label's Measure while asking for the sizes of the values.
    const Measure& at(int size) {
        for (const auto& [s, m] : measures_)
            if (s == size) return *m;
        measures_.emplace_back(size, std::make_unique<Measure>(font_, size));
        return *measures_.back().second;
    }

    void checkCaptions(const Language& language, const T_Ini_Reader::Options& texts) {
        for (const Caption& c : captions()) {
            auto picture = data_.pngSize(c.picture);
            const std::string text = lookup(texts, c.key);
            // Without the picture there is no width to compare with, and without the text nothing
            // to measure.
            if (!picture || text.empty()) continue;
            // The margin comes off before the share is taken. A picture 200 wide leaves 168 points
            // without a margin, and 126 with a margin of 50.
            const float room = (static_cast<float>(picture->first) - c.margin) * CAPTION_SHARE;
            const float width = at(c.size).width(text);
            // The full-size width is scaled down to the smallest caption allowed. With 168 points
            // of room, a caption 230 wide passes (161 at 70 %) and one 250 wide is reported (175).
            if (width * SMALLEST_CAPTION > room)
                data_.problem(language.file, std::string("key ") + c.key,
                              "\"" + text + "\" is " + std::to_string(int(width)) + " points wide at size " +
                                  std::to_string(c.size) + ": even at 70 % it overflows its button (" +
                                  std::to_string(int(room)) + " points)");
        }
    }

    std::vector<Box> boxes(const T_Ini_Reader::Options& texts, bool chinese) {
        std::vector<Box> all;
        // Numbers without a text in the language file drop out in fits(), which skips empty texts,
        // so the range may reach past the last tip.
        for (int n = 0; n <= 20; ++n) all.push_back({"loadingtips" + std::to_string(n), 22, 750, 60});
        for (const char* key : {"zajindan", "hitEgg", "boduyaoyaole", "shakeyourphone", "guaguaka", "guaguale",
                                "mofaball", "needMoney"})
            all.push_back({key, 30, 800, 40});
        // The round's hint lines and the entry dialog's conditions (one line of 475 at 30).
        for (const char* key : {"LoseMainCondition1", "LoseMainCondition2", "LoseMainCondition3", "pc_right_in_seconds",
                                "pc_right_in_seconds_numbermode", "pc_right_times_in_seconds", "pc_use_daoju",
                                "pc_error_less", "firstguaidapple"})
            all.push_back({key, 30, 475, 40});
        // The bubble's width comes from its picture, less 70 points; if the picture's size cannot
        // be had, no guide words are listed.
        if (auto bubble = data_.pngSize("guide/talkborder1.png")) {
            for (const auto& [id, row] : data_.table("guidwords")) {
                const std::string words = cell(row, "words");
                // The guide table's words are themselves the key of their translation. For Chinese
                // the key stays blank and checkBoxes passes over it, as the lookup under "words."
                // is for translations.
                all.push_back({chinese ? std::string() : "words." + words, 22, bubble->first - 70.0f, 100});
            }
        }
        // Dialog titles on their title plates (one line).
        for (const auto& [key, size] : std::vector<std::pair<const char*, int>>{
                 {"GamePausedDialog_Title", 28}, {"LifeUpingDialog_UpingTitleTTF", 32}, {"LifeUpingDialog_FillTitleTTF", 32},
                 {"LifeUpingDialog_NoneTitleTTF", 32}, {"FaultEvaluationDialog_Title", 32}, {"MessageBoxDialog_TitleTTF", 32},
                 {"FindHiddenMissionBox_TitleTTF", 32}, {"NewThemeOpenBox_TitleTTF", 32},
                 {"ReceiveRewardsSceneDialog_Title", 32}, {"AwardLevelUnlockDialog_HideLevelTitle", 28},
                 {"AwardLevelUnlockDialog_GiftLevelTitle", 28}})
            all.push_back({key, size, 360, 0});
        // The desktop host's own boxes: buttons of 150 points with a margin, a
        // question of up to three lines (desktop/HostDialog.cpp).
        for (const char* key : {"host_pay_yes", "host_pay_no", "host_exit_yes", "host_exit_no", "host_unsaved_go_on",
                                "host_unsaved_quit", "host_search_cancel", "host_offer_yes", "host_offer_no"})
            all.push_back({key, 24, 138, 0});
        for (const char* key : {"host_pay_item", "host_pay_gold", "host_pay_lives", "host_pay_ticket",
                                "host_exit_question", "host_unsaved", "host_searching", "host_offer"})
            all.push_back({key, 26, 380, 110});
        (void)texts;
        return all;
    }

    void checkBoxes(const Language& language, const T_Ini_Reader::Options& texts) {
        const bool chinese = language.kv == "lang.zh";
        for (const Box& box : boxes(texts, chinese)) {
            if (box.key.empty()) continue;
            std::string text = lookup(texts, box.key);
            // Conditions are listed with their number ("1. ").
            if (box.key.rfind("LoseMainCondition", 0) == 0 || box.key.rfind("pc_", 0) == 0) text = "8. " + text;
            // Two digits take the place of each number the game fills in, so the line is measured
            // with a value in it and not with the longer mark.
            for (const char* mark : {"#num#", "#num1#", "#num2#", "#price#", "#code#"}) text = replaced(text, mark, "88");
            // A bar in a text stands for a line break, and wrapText is given it as a newline.
            std::replace(text.begin(), text.end(), '|', '\n');
            fits(language, "key " + box.key, text, box);
        }
        // A number round's ask, built from two texts around the count.
        fits(language, "keys right_number, right_number_answer",
             lookup(texts, "right_number") + "88" + lookup(texts, "right_number_answer"), {"right_number", 30, 475, 40});
        // What a round asks for, for every name it may ask for.
        if (!texts.count("find_count")) return;
        // A set, since several items may ask for the same name and each needs measuring once per
        // count.
        std::set<std::string> names;
        for (const auto& [id, row] : data_.table("item"))
            for (const char* column : {"targets", "theme_targets"})
                for (const std::string& name : splitNames(cell(row, column))) names.insert(name);
        // This name is taken from the Chinese file for either language, because shownName looks
        // translations up by the Chinese name.
        names.insert(lookup(data_.kv("lang.zh"), "securitything"));
        for (const std::string& name : names)
            for (int count : {1, 8}) {
                std::string text = replaced(lookup(texts, "find_count"), "#name#", shownName(texts, chinese, name, count));
                text = replaced(text, "#num#", std::to_string(count));
                fits(language, "key find_count", text, {"find_count", 30, 475, 40});
            }
    }

    // Empty entries are dropped: "a,,b" gives "a" and "b", and an empty list gives nothing. At the
    // last entry end is the list's size, so start moves past it and the loop ends.
    static std::vector<std::string> splitNames(const std::string& list) {
        std::vector<std::string> out;
        std::size_t start = 0;
        while (start <= list.size()) {
            std::size_t end = list.find(',', start);
            if (end == std::string::npos) end = list.size();
            if (end > start) out.push_back(list.substr(start, end - start));
            start = end + 1;
        }
        return out;
    }

    // Wraps the text as eng::wrapText does at the box's width, then checks the number of lines
    // against the height and the widest line against the width.
    void fits(const Language& language, const std::string& where, const std::string& text, const Box& box) {
        if (text.empty()) return;
        const Measure& m = at(box.size);
        const std::vector<std::string> lines =
            eng::wrapText(text, box.width, [&m](std::string_view piece) { return m.width(piece); });
        // Only whole lines count: a height of 60 with a line skip of 26 has room for 2. The lower
        // bound of 1 serves boxes of height 0 and those lower than one line.
        const int room = std::max(1, static_cast<int>(box.height / m.lineSkip()));
        float widest = 0;
        for (const std::string& line : lines) widest = std::max(widest, m.width(line));
        // The width is tested as well as the count, because a line that comes back wider than the
        // box would overflow even where the number of lines is right.
        if (static_cast<int>(lines.size()) > room || widest > box.width)
            data_.problem(language.file, where,
                          "\"" + text + "\" takes " + std::to_string(lines.size()) + " line(s) where " +
                              std::to_string(room) + " fit (" + std::to_string(int(box.width)) + " x " +
                              std::to_string(int(box.height)) + " at size " + std::to_string(box.size) + ")");
    }

    // The values are drawn separately over a label, centred at a fixed share of its width, so a
    // translation must have its blanks at that very place. Each label is measured as one line, and
    // each gap is compared with the characters lying under it.
    void checkGaps(const Language& language, const T_Ini_Reader::Options& texts) {
        const bool chinese = language.kv == "lang.zh";
        std::vector<std::string> themes;
        for (const auto& [id, row] : data_.table("theme")) {
            const std::string name = cell(row, "name");
            // A theme without a translation is measured by its Chinese name.
            themes.push_back(chinese ? name : lookup(texts, "words." + name).empty() ? name : lookup(texts, "words." + name));
        }
        const std::vector<std::string> hidden = {lookup(texts, "FindHiddenMissionBox_HiddenMission")};
        // Each entry is a label's key, the label's font size and its gaps; a value may be set at
        // another size than its label.
        const std::vector<std::pair<std::string, std::pair<int, std::vector<Gap>>>> labels = {
            {"PassEvaluationDialog_Time", {30, {{0.73, {"88"}, 28, 0}}}},
            {"FindHiddenMissionBox_InfoTTF1", {30, {{0.465, themes, 30, 0}, {0.84, hidden, 30, 0}}}},
            {"FindHiddenMissionBox_InfoTTF2", {30, {{0.295, {"100%"}, 30, 0}, {0.70, {}, 0, 48}}}},
            {"FindHiddenMissionBox_InfoTTF3", {26, {{0.38, {"1.9%", "0.8%"}, 22, 0}}}},
            {"NewThemeOpenBox_InfoTTF1", {26, {{0.30, themes, 26, 0}, {0.70, {"88"}, 38, 0}}}},
            {"NewThemeOpenBox_InfoTTF2", {24, {{0.23, {"100%"}, 24, 0}}}},
        };
        for (const auto& [key, label] : labels) {
            const std::string text = lookup(texts, key);
            if (text.empty()) continue;
            const Measure& m = at(label.first);
            const float total = m.width(text);
            // Split by code points, not bytes, so that no prefix measured below ends inside a
            // multi-byte character.
            const std::u32string chars = eng::decodeUtf8(text);
            for (const Gap& gap : label.second) {
                // Takes the widest value that may appear, so that a gap which passes has room for
                // the narrower ones too.
                float value = gap.points;
                for (const std::string& v : gap.values) value = std::max(value, at(gap.size).width(v));
                // With a label 400 wide, a share of 0.73 and a value 36 wide, the centre is 292
                // and the value covers 274 to 310.
                const float lo = static_cast<float>(gap.share) * total - value / 2;
                const float hi = static_cast<float>(gap.share) * total + value / 2;
                // A value that sticks out past either end of the label fails without a look at the
                // characters.
                bool clear = lo >= 0 && hi <= total;
                float x = 0;
                for (std::size_t i = 0; clear && i < chars.size(); ++i) {
                    // A character's width is the growth of the prefix that ends with it, so x
                    // stays equal to the measured width of the text before it, kerning included.
                    // For a value covering 274 to 310, a letter from 268 to 275 overlaps by 1
                    // point and passes; one reaching 276 fails.
                    const float w = m.width(eng::encodeUtf8(chars.substr(0, i + 1))) - x;
                    // U+3000 is the full-width space of Chinese text.
                    const bool blank = chars[i] == U' ' || chars[i] == U'\u3000';
                    // Ink reaching more than a point into the value's room.
                    if (!blank && std::min(hi, x + w) - std::max(lo, x) > 1.0f) clear = false;
                    x += w;
                }
                if (!clear)
                    data_.problem(language.file, "key " + key,
                                  "the value at " + std::to_string(int(gap.share * 100 + 0.5)) +
                                      " % of the text does not land on blank wide enough for it (" +
                                      std::to_string(int(value)) + " points)");
            }
        }
    }

    ContentData& data_;
    // The font file's bytes, set by run before the first call of at(); each Measure takes its own
    // copy.
    std::string font_;
    std::vector<std::pair<int, std::unique_ptr<Measure>>> measures_;
};

}  // namespace

void checkTextFit(ContentData& data) {
    // TTF_Init is called only if SDL_ttf is not running yet; no font can be opened before that.
    const bool started = TTF_WasInit() || TTF_Init() == 0;
    if (!started) {
        data.problem(FONT, "", std::string("cannot start the font renderer to measure texts: ") + TTF_GetError());
        return;
    }
    TextFit(data).run();
}
