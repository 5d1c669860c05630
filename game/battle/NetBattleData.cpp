#include "battle/NetBattleData.h"

#include <cstdio>

#include "services/events/ComEventDispacher.h"
#include "services/host/HostBridge.h"
#include "engine/base/Log.h"

namespace {
const char* const MESSAGE_FOUND = "11,0,1,0,0,0,0";
const char* const MESSAGE_WRONG = "22,0,1,0,0,0,0";
const char* const MESSAGE_STOOL = "55,0,1,0,0,0,0";

// A text of the report, in its single quotes. The ids come from the host and
// from the opponent's side: a quote or backslash in one is escaped with a
// backslash and control characters are written as escapes, so an id can
// neither end its text early nor break the report's line. Ordinary ids are
// written as they are.
std::string quotedText(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        switch (c) {
            case '\'': out += "\\'"; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                    out += escape;
                } else {
                    out += c;  // UTF-8 sequences pass whole
                }
        }
    }
    return out + "'";
}

std::string playerReport(const NetBattlePlayerInfo& player, bool won) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, ",'find_num':%d,'time':%d,'result':%s}", player.getScore(), player.time,
                  won ? "true" : "false");
    return "{'rk_uid':" + quotedText(player.uid) + buffer;
}
}  // namespace

void NetBattlePlayerInfo::addScore() {
    restoreScore();  // count from the guarded value
    ++score_;
    remember();
}

void NetBattlePlayerInfo::subScore() {
    restoreScore();
    if (score_ > 0) --score_;
    remember();
}

void NetBattlePlayerInfo::setScore(int n) {
    score_ = n;
    remember();
}

void NetBattlePlayerInfo::restoreScore() {
    int expected = static_cast<int>(shadow_ ^ SHADOW_KEY);
    if (score_ != expected) {
        eng::log("battle: score %d did not match its guard, put back to %d", score_, expected);
        score_ = expected;
    }
}

NetBattleData* NetBattleData::sharedNetBattleData() {
    static NetBattleData* instance = new NetBattleData();  // lives for the whole process
    return instance;
}

NetBattleData::NetBattleData()
    : me_(std::make_unique<NetBattlePlayerInfo>()), enemy_(std::make_unique<NetBattlePlayerInfo>()) {}

void NetBattleData::initMyAndEnemyInfo(const std::string& myId) {
    me_ = std::make_unique<NetBattlePlayerInfo>();
    me_->uid = myId;
    enemy_ = std::make_unique<NetBattlePlayerInfo>();
    foundLast = false;
}

void NetBattleData::setMyAndEnemyInfo(const std::string& myAvatar, const std::string& enemyId,
                                      const std::string& enemyAvatar) {
    me_->avatarUrl = myAvatar;
    enemy_->uid = enemyId;
    enemy_->avatarUrl = enemyAvatar;
}

std::string NetBattleData::getBattleScoreJsonData() const {
    const int mine = me_->getScore(), theirs = enemy_->getScore();
    bool iWon, theyWon;
    if (me_->time != 0) {
        // Ended before the clock ran out: whoever completed the count (a find
        // still on its way when the ninth landed may take it past nine).
        iWon = mine >= FINDS_TO_WIN;
        theyWon = theirs >= FINDS_TO_WIN;
    } else if (mine == theirs) {
        // Time up with a tie: the last find decides.
        iWon = mine != 0 && foundLast;
        theyWon = theirs != 0 && !foundLast;
    } else {
        iWon = mine > theirs;
        theyWon = theirs > mine;
    }
    return "{'data':[" + playerReport(*me_, iWon) + "," + playerReport(*enemy_, theyWon) + "]}";
}

void netBattleFindSomething() {
    NetBattleData* data = NetBattleData::sharedNetBattleData();
    data->foundLast = true;
    data->me()->addScore();
    data->me()->restoreScore();
    battleClientSendMessage(MESSAGE_FOUND);
    eng::log("battle: found, score %d", data->me()->getScore());
}

void netBattleFindSomethingWrong() {
    NetBattlePlayerInfo* me = NetBattleData::sharedNetBattleData()->me();
    if (me->getScore() == 0) return;
    me->subScore();
    me->restoreScore();
    battleClientSendMessage(MESSAGE_WRONG);
    eng::log("battle: wrong tap, score %d", me->getScore());
}

void netBattleSentDaBian() {
    battleClientSendMessage(MESSAGE_STOOL);
    eng::log("battle: stool sent");
}

void netBattleLeftTime(int seconds) {
    NetBattleData* data = NetBattleData::sharedNetBattleData();
    data->me()->time = seconds;
    data->enemy()->time = seconds;
}

void netBattleTimeOver() {
    netBattleLeftTime(0);
    battleCenterSubmitBattleScore(NetBattleData::sharedNetBattleData()->getBattleScoreJsonData());
    eng::log("battle: time over, report submitted");
}

void netBattleLose() {
    // The top bar answers with the clock's time left (netBattleLeftTime).
    ComEventDispacher::getInstance()->dispachEvent(EVENT_BATTLE_LEFT_TIME);
    battleCenterSubmitBattleScore(NetBattleData::sharedNetBattleData()->getBattleScoreJsonData());
}
