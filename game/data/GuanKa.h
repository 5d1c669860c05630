#pragma once
// The level catalogue (table "guanka"): one record per level, the stations of
// the world map and of the little map, and the fixed facts about particular
// levels. Loaded once per process on first use.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/MapPoint.h"
#include "data/PointF.h"
#include "data/T_Txt_DB.h"
#include "engine/base/Ref.h"

// An extra condition of a round.
struct FindCondition {
    std::string name;
    int num = 0;
    int num2 = 0;

    // The condition's text for a level of the given mode.
    std::string get_desc(const std::string& mode) const;
};

// One reward: a player attribute, an amount and a draw weight.
struct Gift {
    std::string type;
    int count = 0;
    int weight = 0;

    bool operator==(const Gift&) const = default;
};

class GuanKa : public eng::Ref {
public:
    using MapPointArray = std::vector<eng::RefPtr<MapPoint>>;

    static const std::string CATY_MAIN;     // "main"
    static const std::string CATY_HIDDEN;   // "hidden"
    static const std::string CATY_TRAFFIC;  // "trans"

    static const std::string MODE_NORMAL;    // "normal"
    static const std::string MODE_GIFT;      // "gift"
    static const std::string MODE_CLEAR;     // "clear"
    static const std::string MODE_LINE;      // "line"
    static const std::string MODE_SECURITY;  // "security"
    static const std::string MODE_NUMBER;    // "number"

    static const std::string CONDITION_RIGHT_TIMES_IN_SECONDS;  // "right_times_in_seconds"
    static const std::string CONDITION_RIGHT_IN_SECONDS;        // "right_in_seconds"
    static const std::string CONDITION_ERROR_LESS;              // "error_less"
    static const std::string CONDITION_USE_DAOJU;               // "use_daoju"

    // A record built from one table row (one reference owned by the caller).
    explicit GuanKa(const T_Txt_DB::Row& row);

    // --- the catalogue ---------------------------------------------------
    static void init_from_db();
    static GuanKa* getone(const std::string& id);
    static GuanKa* getpk();  // the online battle level "8888"
    // World-map stations of a theme, null when the theme has none.
    static const MapPointArray* get_mapCCPoints(const std::string& theme);
    // Little-map stations of a big-map theme, empty when none.
    static MapPointArray get_mapCCPoints2(const std::string& theme);
    // Traffic level ids of a theme in id order, empty when none.
    static std::vector<std::string> get_traffics(const std::string& theme);
    static bool theme_Is_Passed(const std::string& theme);
    // Little-map slot k: ten per 800-point page.
    static PointF getConfig(int k);
    // Forgets the loaded catalogue so the next use reads the table again.
    static void purge();

    static std::map<std::string, eng::RefPtr<GuanKa>> dicGuanKa;
    static std::map<std::string, MapPointArray> dicMapPoints;
    static std::map<std::string, MapPointArray> dicMapPoints2;
    static std::map<std::string, std::vector<std::string>> traffic_list;
    static std::set<std::string> a_Head;
    static std::set<std::string> a_Tail;

    // --- fixed facts -------------------------------------------------------
    static bool isHead(const std::string& id);
    static bool isTail(const std::string& id);
    static std::vector<std::string> get_hide();
    static PointF get_hide_door_needKey_point(const std::string& door);
    static std::vector<PointF> get_hide_room_point();
    static std::vector<PointF> get_hide_door_point();

    // --- one level -----------------------------------------------------------
    const std::string& getid() const { return id; }
    bool is_Pk() const { return id == "8888"; }
    bool is_jiaotong() const;
    bool is_anjianmode() const { return mode == MODE_SECURITY; }
    bool is_numbermode() const { return mode == MODE_NUMBER; }
    bool is_Line() const;
    bool is_hidden() const { return caty == CATY_HIDDEN; }
    bool is_traffic() const { return caty == CATY_TRAFFIC; }
    bool is_giftmode() const { return mode == MODE_GIFT; }
    bool is_Passed() const;
    std::string get_hide_door() const;

    bool islocked() const;
    void lock();
    // Opens the level and pays for it: keys for a hidden level, else gold.
    void unlock();

    std::string get_Ret_Title() const;
    // The numbered condition lines: the main one, then one per extra condition.
    std::vector<std::string> getContionDesc() const;

    std::string getMustGiftType() const;
    std::vector<Gift> getRewardGuanKaConfig() const;
    // Rewards of a win; a fixed "gift" is always paid, a drawn one only
    // unless noGrant.
    std::vector<Gift> get_Gift_OnWin(bool noGrant);
    // Rates the win, records the stars and pays their gold:
    // {"star": 1..3, "gold": amount}.
    std::map<std::string, int> getStar_And_Gold_N_onWin(int leftSeconds);
    // Stars for leftSeconds without granting anything.
    int starsFor(int leftSeconds) const;

    std::string nextid;
    std::string caty;
    std::string mode;
    std::string theme;
    std::map<std::string, int> gailv;
    int seconds = 0;
    int targetnumber = 0;
    int targettotal = 0;
    int wujiannumber = 0;
    std::vector<FindCondition> conditions;
    float moveSpeed = 0.0f;
    int starGold[3] = {0, 0, 0};
    std::map<std::string, int> gift;
    std::vector<Gift> randgift;
    std::string indexNumber;
    int needKey = 0;
    int needGold = 0;
    int theme_product_parameter = 0;
    int product_property_parameter = 0;
    int product_property_number_parameter = 0;
    std::string id;

private:
    std::string lockKey() const { return "lock_" + id; }
};

// Words spoken by the map's guide when the figure reaches a level
// (table "guidwords").
class GuidWords {
public:
    using Line = std::pair<std::string, std::string>;  // (speaker, words)
    static std::vector<Line> getWords(const std::string& levelId);
    static void purge();

private:
    static std::map<std::string, std::vector<Line>> words_;
    static bool loaded_;
};
