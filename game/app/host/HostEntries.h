#pragma once
// Host -> game entry points, named after the host class in the phone host's
// native manner. The host calls every one of them on the engine's main loop
// thread: they post notifications and dispatch events directly, and neither
// the dispatcher nor the notification centre is thread-safe.
//
// The battle entries (own and opponent info, match ready, opponent messages)
// arrive with the online battle.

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

}
