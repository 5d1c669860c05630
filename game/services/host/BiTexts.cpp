/*
 * Builds the analytics strings and scene names; nothing is sent or remembered here, the caller
 * passes the results on. Level texts share one helper that writes the name followed by key:value
 * fields. The early-level and shop texts first check their argument against a small table or
 * range, and give an empty string or list when it does not fit, so a caller can tell that there is
 * nothing to send.
 */
#include "services/host/BiTexts.h"

#include <array>

namespace {

// Head "start_guanka", level "101" and map "0" give "start_guanka,mission_id:101,map_id:0". No
// comma follows, so further fields must bring their own.
std::string levelText(const char* head, const std::string& levelId, const std::string& mapId) {
    return std::string(head) + ",mission_id:" + levelId + ",map_id:" + mapId;
}

// Keeps tier - 1 inside the five-entry price table of shopTierPaid.
bool validTier(int tier) { return tier >= 1 && tier <= 5; }

}  // namespace

std::string BiTexts::sceneStartMenu() { return "startScene"; }
std::string BiTexts::sceneBigMap() { return "bigmap"; }
std::string BiTexts::sceneFind() { return "findScene"; }

// The trailing comma belongs to the text, here and in the other fixed event texts that carry no
// fields.
std::string BiTexts::doRegister() { return "do_register,"; }
std::string BiTexts::kaishi() { return "kaishi,"; }
std::string BiTexts::doPlay() { return "do_play,"; }
std::string BiTexts::doDuizhan() { return "do_duizhan,"; }
std::string BiTexts::doMusic() { return "do_music,"; }
std::string BiTexts::doTeam() { return "do_team,"; }
std::string BiTexts::doJiecao() { return "do_jiecao,"; }

std::string BiTexts::juqing() { return "juqing,"; }
std::string BiTexts::guanka1Pingguo() { return "guanka1_pingguo,"; }
std::string BiTexts::doDelete() { return "do_delete,"; }
std::string BiTexts::fanye() { return "fanye,"; }
std::string BiTexts::guanka1() { return "guanka1,"; }

std::string BiTexts::startQuedingGuanka(const std::string& levelId, const std::string& mapId) {
    return levelText("start_queding_guanka", levelId, mapId);
}
std::string BiTexts::startGuanka(const std::string& levelId, const std::string& mapId) {
    return levelText("start_guanka", levelId, mapId);
}
std::string BiTexts::tongguanRenshu(const std::string& levelId, const std::string& mapId) {
    return levelText("tongguan_renshu", levelId, mapId);
}
std::string BiTexts::shibaiZongcishu(const std::string& levelId, const std::string& mapId) {
    return levelText("shibai_zongcishu", levelId, mapId);
}

std::string BiTexts::missionResult(const std::string& levelId, const std::string& mapId,
                                   const MissionResultCounters& c) {
    // The order of this table is the order of the fields in the text, and the names are written
    // out as the keys. A new counter needs an entry here as well as its member in
    // MissionResultCounters.
    const std::pair<const char*, int> counters[] = {
        {"use_money", c.use_money}, {"use_key", c.use_key},     {"use_eye", c.use_eye},
        {"use_time", c.use_time},   {"use_broom", c.use_broom}, {"use_lei", c.use_lei},
        {"use_bomb", c.use_bomb},   {"get_money", c.get_money}, {"get_key", c.get_key},
        {"get_life", c.get_life},   {"get_bomb", c.get_bomb},   {"get_lei", c.get_lei},
    };
    std::string text = levelText("mission_result", levelId, mapId);
    // Zero counters are written too, so the text has the same twelve fields every time: with
    // use_money 3 and the rest 0 it goes on ",use_money:3,use_key:0" and so forth.
    for (const auto& [name, value] : counters) {
        text += ",";
        text += name;
        text += ":";
        text += std::to_string(value);
    }
    return text;
}

int BiTexts::earlyLevelIndex(const std::string& levelId) {
    // The position in this table is what counts, not the number in the id: "106" is absent, so
    // "107" takes the sixth place. Ids are compared as whole texts.
    static const std::array<const char*, 6> levels = {"101", "102", "103", "104", "105", "107"};
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Counted from 1, which leaves 0 free to mean "not an early level" and lets callers test
        // the index as a condition.
        if (levelId == levels[i]) return static_cast<int>(i) + 1;
    }
    return 0;
}

std::string BiTexts::guankaXiayiguan(const std::string& levelId) {
    int index = earlyLevelIndex(levelId);
    // "105" gives "guanka5_xiayiguan,", while "107" gives "guanka6_xiayiguan,".
    return index ? "guanka" + std::to_string(index) + "_xiayiguan," : std::string();
}

std::string BiTexts::guankaZailai(const std::string& levelId) {
    int index = earlyLevelIndex(levelId);
    return index ? "guanka" + std::to_string(index) + "_zailai," : std::string();
}

std::string BiTexts::doShuang() { return "do_shuang,"; }

std::string BiTexts::buyLnClick() { return "buy_LN_Click,"; }
std::vector<std::string> BiTexts::buyLn() { return {"buy_LN,", "do_pay,money:6"}; }

std::string BiTexts::shopTierClick(int tier) {
    return validTier(tier) ? std::to_string(tier) + "D_PN_Click," : std::string();
}

std::vector<std::string> BiTexts::shopTierPaid(int tier, int payTimes) {
    // Amounts for tiers 1 to 5 in order. Tier 3 with payTimes 2 gives "3D_PN," and then
    // "do_pay,money:35,times:2".
    static const int money[] = {6, 20, 35, 86, 175};
    // Must come before the table is indexed; a tier of 0 or 6 would read outside it.
    if (!validTier(tier)) return {};
    return {std::to_string(tier) + "D_PN,",
            "do_pay,money:" + std::to_string(money[tier - 1]) + ",times:" + std::to_string(payTimes)};
}

std::string BiTexts::buyBusTicketClick() { return "buy_Bus_ticket_Click,"; }
std::string BiTexts::buyBusTicket() { return "buy_Bus_ticket,"; }
