#pragma once
// Host -> game entry points, named after the host class in the phone host's
// native manner. The host calls every one of them on the engine's main loop
// thread: they post notifications and dispatch events directly, and neither
// the dispatcher nor the notification centre is thread-safe.
//
// Texts from the host are UTF-8; a null text is taken as absent.

extern "C" {

// Posts "GIVEREWARD".
void Java_com_tavor_org_KIVU_storySuccess();
// Posts "PLAYOVER": the intro video has ended.
void Java_com_tavor_org_KIVU_videoPlayerOver();
// Kept for the host; does nothing.
void Java_com_tavor_org_KIVU_setIFindRightLast();
// The answer to a pay request: events 54 and 55.
void Java_com_tavor_org_KIVU_paySucess();
void Java_com_tavor_org_KIVU_payFailed();

// Online battle: the player's own battle id (a new match's data).
void Java_com_tavor_org_KIVU_initMyAndEnemyInfo(const char* myId);
// The player's picture address, the opponent's id and picture address.
void Java_com_tavor_org_KIVU_setMyAndEnemyInfo(const char* myAvatar, const char* enemyId, const char* enemyAvatar);
// The opponent is found: events 45 and 41 (the battle starts).
void Java_com_tavor_org_KIVU_onNetBattleInitCompleted();
// A message code from the opponent: "11" found, "22" wrong tap, "55" stool.
void Java_com_tavor_org_KIVU_onNetBattleMessageReceived(const char* code);

}
