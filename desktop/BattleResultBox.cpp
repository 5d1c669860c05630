/*
 * Waits, by being called from the scheduler, for a pending scene change to finish and then puts a
 * HostDialog with the result on the running scene. The scheduler's hold on the object replaces the
 * creator's, so no caller has to keep it.
 */
#include "desktop/BattleResultBox.h"

#include "desktop/BattleResult.h"
#include "desktop/HostDialog.h"
#include "desktop/HostTexts.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

void BattleResultBox::showOnceTheScreenSettles(const std::string& text) {
    auto* box = new BattleResultBox(text);
    // The scheduler holds the box until it is shown.
    eng::Director::getInstance()->getScheduler()->schedule(schedule_selector(BattleResultBox::show), box, 0, false);
    box->release();
}

void BattleResultBox::show(float) {
    eng::Director* director = eng::Director::getInstance();
    if (director->getNextScene()) return;  // the start menu is still to come
    // Unscheduled before the dialog is tried, so a failure is logged once and not repeated on
    // later frames.
    director->getScheduler()->unschedule(schedule_selector(BattleResultBox::show), this);
    eng::Scene* scene = director->getRunningScene();
    HostDialog* dialog = scene ? HostDialog::create(text_, hostText(battleresult::OK), "", true, nullptr) : nullptr;
    if (!dialog) {
        eng::log("host battle: no screen to show the result on");
        return;
    }
    scene->addChild(dialog, HostDialog::Z_ORDER);
}
