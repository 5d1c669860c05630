#pragma once
// What a battle came to, read from the game's end-of-battle score report,
// and the host's words for it in the result box it shows before the start
// menu: who won, both counts and the time left on the clock.

#include <optional>
#include <string>

struct BattleResult {
    struct Side {
        std::string name;
        int finds = 0;
        int secondsLeft = 0;  // on the battle clock when it ended (0: it ran out)
        bool won = false;
    };
    Side me, opponent;
};

// The report "{'data':[{'rk_uid':'…','find_num':N,'time':S,'result':true},{…}]}",
// the local player first; nothing when the text is not such a report.
std::optional<BattleResult> readBattleReport(const std::string& report);

// The box's lines in the player's language, e.g. "你赢了！\n你 9 : 7 电脑\n剩余时间 00:12".
std::string battleResultText(const BattleResult& result);

// The keys of the host's words on the box, in the game's texts (hostText).
namespace battleresult {
constexpr const char* WON = "host_result_won";
constexpr const char* LOST = "host_result_lost";
constexpr const char* DRAW = "host_result_draw";
constexpr const char* YOU = "host_result_you";
constexpr const char* TIME_LEFT = "host_result_time_left";
constexpr const char* OK = "host_result_ok";
constexpr const char* PRACTICE_OPPONENT = "host_result_computer";
}  // namespace battleresult
