#pragma once
// The analytics texts the screens send through sendBiData and the scene names
// for setSomeSceneStartTimeAndSceneName, one function per text so that every
// screen builds them the same way.

#include <string>
#include <vector>

struct MissionResultCounters {
    int use_money = 0;
    int use_key = 0;
    int use_eye = 0;
    int use_time = 0;
    int use_broom = 0;
    int use_lei = 0;
    int use_bomb = 0;
    int get_money = 0;
    int get_key = 0;
    int get_life = 0;
    int get_bomb = 0;
    int get_lei = 0;
};

class BiTexts {
public:
    // Scene names.
    static std::string sceneStartMenu();  // "startScene"
    static std::string sceneBigMap();     // "bigmap"
    static std::string sceneFind();       // "findScene"

    // Start menu.
    static std::string doRegister();
    static std::string kaishi();
    static std::string doPlay();
    static std::string doDuizhan();
    static std::string doMusic();
    static std::string doTeam();
    static std::string doJiecao();

    // Intro, tutorial, reset, map guide.
    static std::string juqing();
    static std::string guanka1Pingguo();
    static std::string doDelete();
    static std::string fanye();
    static std::string guanka1();

    // Level texts carry the level id and its map index ("indexNumber").
    static std::string startQuedingGuanka(const std::string& levelId, const std::string& mapId);
    static std::string startGuanka(const std::string& levelId, const std::string& mapId);
    static std::string tongguanRenshu(const std::string& levelId, const std::string& mapId);
    static std::string shibaiZongcishu(const std::string& levelId, const std::string& mapId);
    static std::string missionResult(const std::string& levelId, const std::string& mapId,
                                     const MissionResultCounters& counters);

    // First "next" / first retry after one of the six early levels (101-105,
    // 107); empty for every other level.
    static std::string guankaXiayiguan(const std::string& levelId);
    static std::string guankaZailai(const std::string& levelId);

    static std::string doShuang();

    // Lives dialog.
    static std::string buyLnClick();
    // Refill paid: two texts, the purchase and then its amount.
    static std::vector<std::string> buyLn();

    // Shop, gold tiers 1-5; empty for a tier outside 1-5. A paid pack sends
    // two texts: the tier, then the amount and `payTimes`, the count of
    // successful shop payments including this one.
    static std::string shopTierClick(int tier);
    static std::vector<std::string> shopTierPaid(int tier, int payTimes);

    // Traffic dialog.
    static std::string buyBusTicketClick();
    static std::string buyBusTicket();

    // Index 1-6 of the early level for guankaXiayiguan/guankaZailai, 0 otherwise.
    static int earlyLevelIndex(const std::string& levelId);
};
