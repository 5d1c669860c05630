/*
 * Turns calls from the host into notifications and numbered events for the game. Entries that
 * carry data store it first, in the player's record or the shared NetBattleData, and dispatch
 * afterwards, because handlers run inside the dispatch and may read that data at once. The payment
 * entries settle what was awaited, and the battle entries set up the match and then apply the
 * opponent's messages.
 */
#include "services/host/HostEntries.h"

#include <string>

#include "services/events/ComEventDispacher.h"
#include "services/events/NotificationNames.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "player/UserData.h"
#include "battle/NetBattleData.h"

namespace {
// Constructing a std::string from a null pointer is undefined, so a null text becomes an empty
// one.
std::string text(const char* hostText) { return hostText ? std::string(hostText) : std::string(); }
}  // namespace

extern "C" {

void Java_com_tavor_org_KIVU_storySuccess() {
    eng::NotificationCenter::getInstance().postNotification(NOTIFY_GIVEREWARD);
    eng::log("Java_com_tavor_org_KIVU_storySuccess::Call ok");
}

void Java_com_tavor_org_KIVU_videoPlayerOver() {
    eng::NotificationCenter::getInstance().postNotification(NOTIFY_PLAYOVER);
    eng::log("Java_com_tavor_org_KIVU_videoPlayerOver::Call ok");
}

void Java_com_tavor_org_KIVU_setIFindRightLast() {}

void Java_com_tavor_org_KIVU_paySucess() {
    // What was paid for is the player's from this moment: written before the
    // dialog that asked hears of it (its animation comes later and may never
    // finish), and then backed up, a safe point.
    // (A record never loaded has awaited nothing.)
    if (UserData* user = UserData::loadedUserData()) user->paidGoods().grantConfirmed(*user);
    ComEventDispacher::getInstance()->dispachEvent(EVENT_PAY_SUCCESS);
    // Comes after the dispatch, by which time the listeners' handlers have already run.
    UserData::backUpNow();
}

void Java_com_tavor_org_KIVU_payFailed() {
    // Drops the awaited purchase before the listeners hear of the failure. With no record loaded
    // there is nothing to drop, but the event still goes out.
    if (UserData* user = UserData::loadedUserData()) user->paidGoods().forget();
    ComEventDispacher::getInstance()->dispachEvent(EVENT_PAY_FAILED);
}

void Java_com_tavor_org_KIVU_initMyAndEnemyInfo(const char* myId) {
    eng::log("Java_com_tavor_org_KIVU_initMyAndEnemyInfo::Call ok data = %s", myId ? myId : "(null)");
    // A null id is logged but leaves the battle data as it was, unlike setMyAndEnemyInfo, which
    // passes null texts on as empty strings.
    if (myId) NetBattleData::sharedNetBattleData()->initMyAndEnemyInfo(myId);
}

void Java_com_tavor_org_KIVU_setMyAndEnemyInfo(const char* myAvatar, const char* enemyId, const char* enemyAvatar) {
    // The temporary strings live until the whole log call ends, so their c_str() pointers stay
    // valid for it.
    eng::log("Java_com_tavor_org_KIVU_setMyAndEnemyInfo::Call ok data = %s %s %s", text(myAvatar).c_str(),
             text(enemyId).c_str(), text(enemyAvatar).c_str());
    NetBattleData::sharedNetBattleData()->setMyAndEnemyInfo(text(myAvatar), text(enemyId), text(enemyAvatar));
}

void Java_com_tavor_org_KIVU_onNetBattleInitCompleted() {
    NetBattleData* battle = NetBattleData::sharedNetBattleData();
    // Each picture is stored just before the event that follows it: the player's own before
    // EVENT_BATTLE_LEFT_TIME, the opponent's before EVENT_BATTLE_MATCHED. A handler of the first
    // event therefore runs before enemyTouXiang is updated for this match.
    UserData::myselfTouXiang = battle->me()->avatarUrl;
    ComEventDispacher::getInstance()->dispachEvent(EVENT_BATTLE_LEFT_TIME);
    UserData::enemyTouXiang = battle->enemy()->avatarUrl;
    ComEventDispacher::getInstance()->dispachEvent(EVENT_BATTLE_MATCHED);
}

void Java_com_tavor_org_KIVU_onNetBattleMessageReceived(const char* code) {
    const std::string message = text(code);
    eng::log("Java_com_tavor_org_KIVU_onNetBattleMessageReceived::Call ok data = %s", message.c_str());
    NetBattleData* battle = NetBattleData::sharedNetBattleData();
    if (message == "11") {
        // The flag and the opponent's score change before the event, so handlers of
        // EVENT_ENEMY_FOUND already see the new values.
        battle->foundLast = false;
        battle->enemy()->addScore();
        ComEventDispacher::getInstance()->dispachEvent(EVENT_ENEMY_FOUND);
    } else if (message == "22") {
        // A wrong tap lowers the opponent's score and leaves foundLast alone.
        battle->enemy()->subScore();
        ComEventDispacher::getInstance()->dispachEvent(EVENT_ENEMY_WRONG);
    } else if (message == "55") {
        // Only announced; this code changes no score.
        ComEventDispacher::getInstance()->dispachEvent(EVENT_ENEMY_STOOL);
    }
    // "99" and anything else: nothing.
}

}
