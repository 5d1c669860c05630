// The online battle's data: messages from the host (the other player's
// finds, wrong taps and stools, the players' ids and pictures) mixed with the
// local player's finds and the clock, then the score report.
//
// Input: one step per line, "VERB TEXT": "msg 11", "init ID", "info A,ID,B",
// "find", "wrong", "stool", "left N", "last 0|1", "report".

#include <cstdlib>
#include <sstream>
#include <string>

#include "FuzzTarget.h"
#include "battle/NetBattleData.h"
#include "services/host/HostEntries.h"
#include "data/T_String.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (eng::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    NetBattleData* battle = NetBattleData::sharedNetBattleData();
    battle->initMyAndEnemyInfo("me");
    std::istringstream lines(fuzz::text(data, size));
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t space = line.find(' ');
        const std::string verb = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (verb == "msg") {
            Java_com_tavor_org_KIVU_onNetBattleMessageReceived(rest.c_str());
        } else if (verb == "init") {
            Java_com_tavor_org_KIVU_initMyAndEnemyInfo(rest.c_str());
        } else if (verb == "info") {
            std::vector<std::string> parts = T_String::split(rest, ',');
            parts.resize(3);
            Java_com_tavor_org_KIVU_setMyAndEnemyInfo(parts[0].c_str(), parts[1].c_str(), parts[2].c_str());
        } else if (verb == "find") {
            netBattleFindSomething();
        } else if (verb == "wrong") {
            netBattleFindSomethingWrong();
        } else if (verb == "stool") {
            netBattleSentDaBian();
        } else if (verb == "left") {
            netBattleLeftTime(std::atoi(rest.c_str()));
        } else if (verb == "last") {
            battle->setIFindRightLast(rest == "1");
        } else if (verb == "report") {
            battle->getBattleScoreJsonData();
        }
        // A score is never below zero, whatever the messages said.
        if (battle->me()->getScore() < 0 || battle->enemy()->getScore() < 0) std::abort();
    }
    battle->getBattleScoreJsonData();
    return 0;
}
