/*
 * Checks the entry functions through which the host reports back to the game. Each is called with
 * a Recorder listening on both NotificationCenter and ComEventDispacher, and what arrived and what
 * was logged are compared with a table. The story and video entries post a notification and log a
 * line, the two pay entries raise an event without logging, and setIFindRightLast does neither.
 * Both hubs are singletons, so a Recorder has to detach itself before it goes away.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "services/events/ComEventDispacher.h"
#include "services/host/HostEntries.h"
#include "engine/base/NotificationCenter.h"

namespace {

// Records which notifications and events reached it, in order.
class Recorder : public eng::Ref {
public:
    // The hubs want different handlers: a notification handler takes a Ref*, an event handler
    // takes nothing.
    Recorder() {
        auto& centre = eng::NotificationCenter::getInstance();
        centre.addObserver(this, callfuncO_selector(Recorder::giveReward), "GIVEREWARD");
        centre.addObserver(this, callfuncO_selector(Recorder::playOver), "PLAYOVER");
        auto* events = ComEventDispacher::getInstance();
        events->addEventListener(this, EVENT_PAY_SUCCESS, callfunc_selector(Recorder::paid));
        events->addEventListener(this, EVENT_PAY_FAILED, callfunc_selector(Recorder::failed));
    }
    // Notifications are dropped in one call, but each event listener is removed with the same
    // event and selector it was added with, so a new registration above needs its counterpart
    // here.
    ~Recorder() override {
        eng::NotificationCenter::getInstance().removeAllObservers(this);
        auto* events = ComEventDispacher::getInstance();
        events->removeEventListener(this, EVENT_PAY_SUCCESS, callfunc_selector(Recorder::paid));
        events->removeEventListener(this, EVENT_PAY_FAILED, callfunc_selector(Recorder::failed));
    }
    void giveReward(eng::Ref*) { seen.push_back("GIVEREWARD"); }
    void playOver(eng::Ref*) { seen.push_back("PLAYOVER"); }
    void paid() { seen.push_back("54"); }
    void failed() { seen.push_back("55"); }

    std::vector<std::string> seen;
};

TEST(HostEntriesTest, EachEntryReachesItsListeners) {
    struct Case {
        void (*entry)();
        std::vector<std::string> seen;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {Java_com_tavor_org_KIVU_storySuccess, {"GIVEREWARD"},
         {"Java_com_tavor_org_KIVU_storySuccess::Call ok"}},
        {Java_com_tavor_org_KIVU_videoPlayerOver, {"PLAYOVER"},
         {"Java_com_tavor_org_KIVU_videoPlayerOver::Call ok"}},
        {Java_com_tavor_org_KIVU_setIFindRightLast, {}, {}},
        {Java_com_tavor_org_KIVU_paySucess, {"54"}, {}},
        {Java_com_tavor_org_KIVU_payFailed, {"55"}, {}},
    };
    // A new Recorder per row starts with an empty list, so nothing from the previous entry counts
    // towards this one.
    for (const Case& c : cases) {
        Recorder recorder;
        LogCapture log;
        c.entry();
        EXPECT_EQ(recorder.seen, c.seen);
        EXPECT_EQ(log.lines(), c.logged);
    }
}

// With no Recorder alive, the video entry still logs its line and the pay entries still log
// nothing, so exactly one line is expected.
TEST(HostEntriesTest, EntriesWithoutListenersDoNothingHarmful) {
    LogCapture log;
    Java_com_tavor_org_KIVU_paySucess();
    Java_com_tavor_org_KIVU_payFailed();
    Java_com_tavor_org_KIVU_videoPlayerOver();
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Java_com_tavor_org_KIVU_videoPlayerOver::Call ok"});
}

}  // namespace
