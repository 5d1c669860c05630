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

// The box's lines, e.g. "你赢了！\n你 9 : 7 电脑\n剩余时间 00:12".
std::string battleResultText(const BattleResult& result);

// The host's words on the box (only characters the game's font has).
namespace battleresult {
constexpr const char* WON = "你赢了！";
constexpr const char* LOST = "对手赢了";
constexpr const char* DRAW = "平局";
constexpr const char* YOU = "你";
constexpr const char* TIME_LEFT = "剩余时间";
constexpr const char* OK = "好";
constexpr const char* PRACTICE_OPPONENT = "电脑";
}  // namespace battleresult
