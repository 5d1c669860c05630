/*
 * Passes the host's calls on to the game by two routes: story and video endings go out as named
 * notifications, payment results as numbered events. The functions keep no state, and extern "C"
 * leaves their names unmangled, so renaming one changes the symbol the host sees.
 */
#include "app/host/HostEntries.h"

#include "app/events/ComEventDispacher.h"
#include "app/events/NotificationNames.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"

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
    ComEventDispacher::getInstance()->dispachEvent(EVENT_PAY_SUCCESS);
}

void Java_com_tavor_org_KIVU_payFailed() {
    ComEventDispacher::getInstance()->dispachEvent(EVENT_PAY_FAILED);
}

}
