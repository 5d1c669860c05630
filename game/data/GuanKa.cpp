/*
 * Turns the rows of the "guanka" table into level records and map stations, then answers questions
 * about levels: lock state, texts, rewards and stars. The catalogue getters call init_from_db()
 * first, which fills the shared static maps once; purge() empties them so that the next getter
 * loads again. Methods of a single level combine its table values with the player's attributes in
 * UserData, which hold locks, stars, gold and keys. A win is rated by starsFor() and paid by
 * getStar_And_Gold_N_onWin(), while get_Gift_OnWin() handles gifts separately. The guide's words
 * follow the same load-once pattern with their own flag.
 */
#include "data/GuanKa.h"

#include <cstdlib>

#include "services/texts/LangFactory.h"
#include "data/RowCells.h"
#include "data/T_String.h"
#include "data/Item.h"
#include "data/Theme.h"
#include "player/UserData.h"

const std::string MapPoint::CATY_NORMAL = "normal";
const std::string MapPoint::CATY_HIDDEN = "hidden";
const std::string MapPoint::CATY_GIFT = "gift";
// Differs from GuanKa::CATY_TRAFFIC, which is "trans": this is the kind of a station, the other
// the table's level category, so the two can't be swapped in comparisons.
const std::string MapPoint::CATY_TRAFFIC = "traffic";
const std::string MapPoint::CATY_THEME = "theme";

const std::string GuanKa::CATY_MAIN = "main";
const std::string GuanKa::CATY_HIDDEN = "hidden";
const std::string GuanKa::CATY_TRAFFIC = "trans";

const std::string GuanKa::MODE_NORMAL = "normal";
const std::string GuanKa::MODE_GIFT = "gift";
const std::string GuanKa::MODE_CLEAR = "clear";
const std::string GuanKa::MODE_LINE = "line";
const std::string GuanKa::MODE_SECURITY = "security";
const std::string GuanKa::MODE_NUMBER = "number";

// These strings serve twice: they are matched against the sub_condition_k cells, and get_desc()
// puts "pc_" before them to form a text key. Changing one means changing both the table and the
// texts.
const std::string GuanKa::CONDITION_RIGHT_TIMES_IN_SECONDS = "right_times_in_seconds";
const std::string GuanKa::CONDITION_RIGHT_IN_SECONDS = "right_in_seconds";
const std::string GuanKa::CONDITION_ERROR_LESS = "error_less";
const std::string GuanKa::CONDITION_USE_DAOJU = "use_daoju";

// Owns the level records, keyed by the table's row key; getone() hands out plain pointers into it.
std::map<std::string, eng::RefPtr<GuanKa>> GuanKa::dicGuanKa;
std::map<std::string, GuanKa::MapPointArray> GuanKa::dicMapPoints;
std::map<std::string, GuanKa::MapPointArray> GuanKa::dicMapPoints2;
std::map<std::string, std::vector<std::string>> GuanKa::traffic_list;
std::set<std::string> GuanKa::a_Head;
std::set<std::string> GuanKa::a_Tail;

namespace {
// Guards init_from_db(). The loader appends to vectors, so running it twice without purge() would
// double the stations and traffic ids.
bool levelsLoaded = false;

// Reads up to two extra conditions from numbered columns, such as sub_condition_k1 with
// sub_condition_v1_num and sub_condition_v1_time. A slot with an empty name is skipped, so the
// result may hold only the second one.
std::vector<FindCondition> readConditions(const T_Txt_DB::Row& row) {
    std::vector<FindCondition> conditions;
    for (int n = 1; n <= 2; ++n) {
        const std::string k = T_String::itoa(n);
        FindCondition c;
        c.name = cellText(row, "sub_condition_k" + k);
        if (c.name.empty()) continue;
        const std::string v = "sub_condition_v" + k;
        if (c.name == GuanKa::CONDITION_RIGHT_TIMES_IN_SECONDS) {
            // Only this condition uses both numbers: num is the count and num2 the seconds. For
            // CONDITION_RIGHT_IN_SECONDS the seconds go into num instead.
            c.num = cellInt(row, v + "_num");
            c.num2 = cellInt(row, v + "_time");
        } else if (c.name == GuanKa::CONDITION_RIGHT_IN_SECONDS) {
            c.num = cellInt(row, v + "_time");
        } else {
            c.num = cellInt(row, v + "_num");
        }
        conditions.push_back(c);
    }
    return conditions;
}

// "type:count:weight,type:count:weight"
std::vector<Gift> readRandGift(const std::string& cell) {
    std::vector<Gift> gifts;
    for (const std::string& piece : T_String::split(cell, ',')) {
        std::vector<std::string> parts = T_String::split(piece, ':');
        // Pads a short piece with empty strings so that parts[1] and parts[2] exist. "key:2" thus
        // becomes two keys with weight 0, which the draw can never pick.
        parts.resize(3);
        gifts.push_back(Gift{parts[0], std::atoi(parts[1].c_str()), std::atoi(parts[2].c_str())});
    }
    return gifts;
}

// Hands a newly made object over to a RefPtr. The object starts with one reference and the RefPtr
// adds its own, so the first must be released or the object would outlive its last holder.
template <typename T>
eng::RefPtr<T> adopt(T* fresh) {
    eng::RefPtr<T> owner(fresh);
    fresh->release();  // the holder's reference is the only one
    return owner;
}

// The same six ids are mapped to doors in get_hide_door(); keep both lists in step.
const std::vector<std::string>& hiddenLevels() {
    static const std::vector<std::string> ids = {"126", "216", "345", "445", "591", "686"};
    return ids;
}
}  // namespace

GuanKa::GuanKa(const T_Txt_DB::Row& row)
    : nextid(cellText(row, "nextid")),
      caty(cellText(row, "caty")),
      mode(cellText(row, "mode")),
      theme(cellText(row, "theme")),
      seconds(cellInt(row, "seconds")),
      targetnumber(cellInt(row, "targetnumber")),
      targettotal(cellInt(row, "targettotal")),
      wujiannumber(cellInt(row, "wujiannumber")),
      conditions(readConditions(row)),
      moveSpeed(static_cast<float>(std::strtod(cellText(row, "moveSpeed").c_str(), nullptr))),
      gift(T_String::string2map_int(cellText(row, "gift"))),
      randgift(readRandGift(cellText(row, "randgift"))),
      indexNumber(cellText(row, "indexNumber")),
      needKey(cellInt(row, "needKey")),
      needGold(cellInt(row, "needGold")),
      theme_product_parameter(cellInt(row, "theme_product_parameter")),
      product_property_parameter(cellInt(row, "product_property_parameter")),
      product_property_number_parameter(cellInt(row, "product_property_number_parameter")),
      id(cellText(row, "id")) {
    const std::string& weights = cellText(row, "gailv");
    if (!weights.empty()) gailv = T_String::string2map_int(weights);
    for (int s = 0; s < 3; ++s) starGold[s] = cellInt(row, "star" + T_String::itoa(s + 1));
    // A level without a number shows as "0" in its title rather than as a gap.
    if (indexNumber.empty()) indexNumber = "0";
}

// ---------------------------------------------------------------------------
// The catalogue

void GuanKa::init_from_db() {
    // The flag is set before the work starts, so a nested call during loading returns at once
    // instead of loading again.
    if (levelsLoaded) return;
    levelsLoaded = true;

    // Theme stations go in before any level is read, so a big-map theme's own station comes first
    // in its dicMapPoints list.
    for (const auto& [themeId, theme] : Theme::getlist())
        if (theme->is_inbigmap())
            dicMapPoints[themeId].push_back(
                adopt(new MapPoint(MapPoint::CATY_THEME, themeId, theme->get_mapCCPoint())));

    T_Txt_DB table("guanka");
    std::string lastTrafficTheme;
    bool haveLastTraffic = false;
    for (const auto& [key, row] : table.getdata()) {
        eng::RefPtr<GuanKa> level = adopt(new GuanKa(row));
        // Stored before the filters below, so battle levels and levels of themes above 10 can
        // still be found by getone() though they get no station.
        dicGuanKa[key] = level;
        const GuanKa& g = *level.get();

        if (g.id == "8888" || g.id == "9999") continue;  // battle levels are not on the map
        if (std::atoi(g.theme.c_str()) > 10) continue;
        if (g.is_traffic()) {
            // Every traffic id is listed here, before the check that may skip its station. Only
            // the previous traffic level's theme is compared: themes 1, 1, 2 give two stations,
            // while 1, 2, 1 would give three.
            traffic_list[g.theme].push_back(g.id);
            // One stop stands for a whole run of a theme's traffic levels.
            if (haveLastTraffic && lastTrafficTheme == g.theme) continue;
            // haveLastTraffic is needed because lastTrafficTheme starts empty and would otherwise
            // match a first traffic level whose theme cell is empty.
            lastTrafficTheme = g.theme;
            haveLastTraffic = true;
        }

        // Gift mode is tested first, so a hidden or traffic level in gift mode gets the gift kind.
        // Its placement below still follows caty, not this kind.
        const std::string& kind = g.is_giftmode() ? MapPoint::CATY_GIFT
                                  : g.is_hidden() ? MapPoint::CATY_HIDDEN
                                  : g.is_traffic() ? MapPoint::CATY_TRAFFIC
                                                   : MapPoint::CATY_NORMAL;
        eng::RefPtr<MapPoint> point = adopt(new MapPoint(kind, g.id, PointF()));

        Theme* theme = Theme::getone(g.theme);
        const bool onWorldMap = g.is_hidden() || g.is_traffic();
        if (theme && theme->is_inbigmap() && !onWorldMap) {
            MapPointArray& little = dicMapPoints2[g.theme];
            // The list's size before the push is the new station's slot, so the first level of a
            // theme takes slot 0. Pushing first would shift them all by one.
            point->setPosition(getConfig(static_cast<int>(little.size())));
            little.push_back(point);
            continue;
        }
        point->setPosition(PointF(static_cast<float>(cellInt(row, "x")), static_cast<float>(cellInt(row, "y"))));
        dicMapPoints[g.theme].push_back(point);
    }
}

// Drops the catalogue's references, so pointers got earlier from getone() or get_mapCCPoints()
// must not be used afterwards unless the caller holds its own reference. The head and tail sets
// stay, as they don't come from the table.
void GuanKa::purge() {
    dicGuanKa.clear();
    dicMapPoints.clear();
    dicMapPoints2.clear();
    traffic_list.clear();
    levelsLoaded = false;
}

// The pointer is borrowed from the catalogue; an unknown id gives null.
GuanKa* GuanKa::getone(const std::string& id) {
    init_from_db();
    auto it = dicGuanKa.find(id);
    return it == dicGuanKa.end() ? nullptr : it->second.get();
}

GuanKa* GuanKa::getpk() { return getone("8888"); }

const GuanKa::MapPointArray* GuanKa::get_mapCCPoints(const std::string& theme) {
    init_from_db();
    auto it = dicMapPoints.find(theme);
    return it == dicMapPoints.end() ? nullptr : &it->second;
}

GuanKa::MapPointArray GuanKa::get_mapCCPoints2(const std::string& theme) {
    init_from_db();
    auto it = dicMapPoints2.find(theme);
    return it == dicMapPoints2.end() ? MapPointArray() : it->second;
}

std::vector<std::string> GuanKa::get_traffics(const std::string& theme) {
    init_from_db();
    auto it = traffic_list.find(theme);
    return it == traffic_list.end() ? std::vector<std::string>() : it->second;
}

// Judges by the little-map stations only, so hidden and traffic levels don't count. A theme
// without a little map is never passed.
bool GuanKa::theme_Is_Passed(const std::string& theme) {
    init_from_db();
    auto it = dicMapPoints2.find(theme);
    if (it == dicMapPoints2.end()) return false;
    UserData* user = UserData::sharedUserData();
    for (const auto& point : it->second)
        if (!user->isPassed(point->getid())) return false;
    return true;
}

// The ten slots repeat on each page, moved 800 to the right, and every y is lowered by 40. For k =
// 13, slot 3 on the second page gives (288.6 + 800, 136.15 - 40) = (1088.6, 96.15). A negative k
// counts as 0.
PointF GuanKa::getConfig(int k) {
    static const PointF slots[10] = {{71.95f, 260.95f}, {204.6f, 328.9f}, {200.6f, 211.15f}, {288.6f, 136.15f},
                                     {372.0f, 214.35f}, {367.0f, 345.1f}, {469.0f, 269.95f}, {582.0f, 263.2f},
                                     {669.0f, 355.15f}, {718.95f, 260.95f}};
    if (k < 0) k = 0;
    const PointF& slot = slots[k % 10];
    return PointF(slot.x + static_cast<float>((k / 10) * 800), slot.y - 40.0f);
}

// ---------------------------------------------------------------------------
// Fixed facts

bool GuanKa::isHead(const std::string& id) {
    if (a_Head.empty())
        a_Head = {"101", "108", "119", "134", "152", "173", "201", "235", "273", "306",
                  "335", "357", "385", "429", "463", "491", "527", "565", "616", "654"};
    return a_Head.count(id) > 0;
}

bool GuanKa::isTail(const std::string& id) {
    if (a_Tail.empty())
        a_Tail = {"107", "118", "133", "149", "172", "200", "234", "272", "305", "331",
                  "356", "384", "424", "462", "490", "526", "559", "615", "653", "712"};
    return a_Tail.count(id) > 0;
}

std::vector<std::string> GuanKa::get_hide() { return hiddenLevels(); }

// Takes the door number that get_hide_door() returns; any other value gives (0, 0).
PointF GuanKa::get_hide_door_needKey_point(const std::string& door) {
    if (door == "1") return {215.8f, 65.0f};
    if (door == "2") return {144.1f, 48.0f};
    if (door == "3") return {161.7f, 40.0f};
    if (door == "4") return {65.0f, 65.0f};
    return {};
}

std::vector<PointF> GuanKa::get_hide_room_point() {
    return {{20, 60}, {18, 41}, {45, 55}, {-21, 53}, {12, 60}, {-2, 2}};
}

std::vector<PointF> GuanKa::get_hide_door_point() {
    return {{-90, 0}, {-79, 20}, {70, -20}, {-30, -10}, {-86, 10}, {0, 0}};
}

// ---------------------------------------------------------------------------
// One level

bool GuanKa::is_jiaotong() const {
    // Goes by fixed ids, unlike is_traffic(), which reads the level's caty.
    return id == "150" || id == "332" || id == "425" || id == "560" || id == "713";
}

// True only when the "line" weight in gailv is exactly 1000; "line:500" isn't enough, and the
// level's mode plays no part.
bool GuanKa::is_Line() const {
    auto it = gailv.find(Item::CATY_LINE);
    return it != gailv.end() && it->second == 1000;
}

bool GuanKa::is_Passed() const { return UserData::sharedUserData()->isPassed(id); }

std::string GuanKa::get_hide_door() const {
    if (id == "126" || id == "216") return "1";
    if (id == "345" || id == "445") return "2";
    if (id == "591") return "3";
    if (id == "686") return "4";
    return "";
}

// A hidden level is locked until its value is 1; any other level is open
// until its value is 1.
bool GuanKa::islocked() const {
    const int value = UserData::sharedUserData()->getAttrValue(lockKey());
    return is_hidden() ? value == 0 : value == 1;
}

// The stored value has opposite meanings for hidden and other levels, so islocked(), lock() and
// unlock() must be changed together.
void GuanKa::lock() { UserData::sharedUserData()->setAttrValue(lockKey(), is_hidden() ? 0 : 1); }

// Checks neither the current lock state nor the balance, and each call subtracts the price, so
// call it once per opening and after any check of funds.
void GuanKa::unlock() {
    UserData* user = UserData::sharedUserData();
    user->setAttrValue(lockKey(), is_hidden() ? 1 : 0);
    if (is_hidden())
        user->addAttrValue(UserData::KEY, -needKey);
    else
        user->addAttrValue(UserData::GOLD, -needGold);
}

std::string GuanKa::get_Ret_Title() const {
    LangFactory* lang = LangFactory::sharedLangFactory();
    if (is_hidden()) return lang->createTest("Common_Title_Hidden");
    if (is_traffic()) return lang->createTest("Common_Title_JiaoTong");
    return lang->createTest("Common_Level", "#level#", indexNumber);
}

std::vector<std::string> GuanKa::getContionDesc() const {
    LangFactory* lang = LangFactory::sharedLangFactory();
    const char* mainKey = is_numbermode() ? "LoseMainCondition2"
                          : is_anjianmode() ? "LoseMainCondition3"
                                            : "LoseMainCondition1";
    // The main text has two placeholders: the level's seconds fill #num1# here and targettotal
    // fills #num2# on the next line.
    std::string main = lang->createTest(mainKey, "#num1#", T_String::itoa(seconds));
    main = LangFactory::convertKeyWord(main, "#num2#", T_String::itoa(targettotal));
    std::vector<std::string> lines = {"1. " + main};
    for (std::size_t i = 0; i < conditions.size(); ++i)
        lines.push_back(T_String::itoa(static_cast<int>(i) + 2) + ". " + conditions[i].get_desc(mode));
    return lines;
}

// The text key is "pc_" plus the condition's name, except that number mode has its own wording for
// CONDITION_RIGHT_IN_SECONDS. #num# takes num; #num2# is filled only for the condition that has a
// second number.
std::string FindCondition::get_desc(const std::string& mode) const {
    LangFactory* lang = LangFactory::sharedLangFactory();
    const std::string key = (mode == GuanKa::MODE_NUMBER && name == GuanKa::CONDITION_RIGHT_IN_SECONDS)
                                ? "pc_right_in_seconds_numbermode"
                                : "pc_" + name;
    std::string text = lang->createTest(key, "#num#", T_String::itoa(num));
    if (name == GuanKa::CONDITION_RIGHT_TIMES_IN_SECONDS)
        text = LangFactory::convertKeyWord(text, "#num2#", T_String::itoa(num2));
    return text;
}

// ---------------------------------------------------------------------------
// Rewards

std::string GuanKa::getMustGiftType() const { return gift.empty() ? std::string() : gift.begin()->first; }

// The gift-mode weights add up to 100, the range drawn in get_Gift_OnWin(), so such a draw always
// hits an entry. Keep that sum when changing the table.
std::vector<Gift> GuanKa::getRewardGuanKaConfig() const {
    if (!is_giftmode()) return randgift;
    return {{"gold", 666, 10}, {"gold", 1888, 5}, {"gold", 4888, 3}, {"key", 1, 30},
            {"key", 3, 15},    {"key", 5, 5},     {"life", 1, 20},   {"life", 3, 12}};
}

// A fixed gift ends the call before any draw, so the level's randgift is then ignored. Otherwise
// one entry at most is drawn, and noGrant only reports it without paying.
std::vector<Gift> GuanKa::get_Gift_OnWin(bool noGrant) {
    UserData* user = UserData::sharedUserData();
    std::vector<Gift> result;
    if (!gift.empty()) {
        // A level's fixed gift is always paid, whoever asks.
        for (const auto& [type, amount] : gift) {
            user->addAttrValue(type, amount);
            result.push_back(Gift{type, amount, 0});
        }
        return result;
    }

    const std::vector<Gift> table = getRewardGuanKaConfig();
    if (table.empty()) return result;

    // Outside gift mode the weights are parts of 1000 and may sum to less. With
    // "key:1:200,gold:50:300", draws 0 to 199 give the key, 200 to 499 the gold and 500 to 999
    // nothing.
    const int range = is_giftmode() ? 100 : 1000;
    int a = T_String::irand(range);
    if (is_giftmode()) {
        // The first two reward draws favour the top of the table.
        const int drawsSoFar = user->getAttrValue("firsttwotimegift");
        // Keeps the lower of two draws, and lower means nearer the top: 70 and 12 give 12, which
        // is 1888 gold instead of one life. The counter is a player attribute, so it spans all
        // gift levels, and it advances even with noGrant.
        if (drawsSoFar <= 1) {
            const int b = T_String::irand(range);
            if (b < a) a = b;
        }
        user->setAttrValue("firsttwotimegift", drawsSoFar + 1);
    }

    int runningSum = 0;
    for (const Gift& entry : table) {
        runningSum += entry.weight;
        if (a < runningSum) {
            // An EMPTY entry uses up its share of the range but yields an empty result.
            if (entry.type != UserData::EMPTY) {
                if (!noGrant) user->addAttrValue(entry.type, entry.count);
                result.push_back(entry);
            }
            return result;
        }
    }
    return result;  // beyond the total weight: no reward
}

// Rates by the share of time left. With 60 seconds, 48 left (0.8) gives three stars, 30 left (0.5)
// gives two and 29 gives one. The result is never below 1, which getStar_And_Gold_N_onWin() relies
// on for its index.
int GuanKa::starsFor(int leftSeconds) const {
    float r;
    if (seconds != 0)
        r = static_cast<float>(leftSeconds) / static_cast<float>(seconds);
    else
        r = leftSeconds > 0 ? 1.0f : 0.0f;  // a level without time: any time left is full marks
    const double share = static_cast<double>(r);
    if (share >= 0.8) return 3;
    if (share >= 0.5) return 2;
    return 1;
}

std::map<std::string, int> GuanKa::getStar_And_Gold_N_onWin(int leftSeconds) {
    const int stars = starsFor(leftSeconds);
    // Stars run from 1 to 3 and starGold from 0 to 2, hence the minus one.
    const int gold = starGold[stars - 1];
    UserData* user = UserData::sharedUserData();
    // Has to stay in scope until the last write below, so declare it before them and don't narrow
    // its block.
    UserData::WriteStep win;  // stars, gold and the pass reach the disk together
    user->setAtStars(id, stars);
    user->addAttrValue(UserData::GOLD, gold);
    // Only hidden levels are marked as passed here; for other levels this method records just
    // stars and gold.
    if (is_hidden()) user->onPass(id);
    return {{"star", stars}, {"gold", gold}};
}

// ---------------------------------------------------------------------------
// Guide words

std::map<std::string, std::vector<GuidWords::Line>> GuidWords::words_;
bool GuidWords::loaded_ = false;

// The first call reads the whole table and groups its lines by level, keeping table order within
// each. The caller gets a copy, empty for a level without words.
std::vector<GuidWords::Line> GuidWords::getWords(const std::string& levelId) {
    if (!loaded_) {
        loaded_ = true;
        T_Txt_DB table("guidwords");
        for (const auto& [key, row] : table.getdata())
            words_[cellText(row, "guanka")].emplace_back(cellText(row, "person"), cellText(row, "words"));
    }
    auto it = words_.find(levelId);
    return it == words_.end() ? std::vector<Line>() : it->second;
}

// Both must be reset together: clearing the flag alone would append every line a second time on
// the next load, and clearing the words alone would leave them empty.
void GuidWords::purge() {
    words_.clear();
    loaded_ = false;
}
