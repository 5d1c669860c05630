/*
 * Gives the map dialog tests a world in which what a dialog does to the outside can be read back.
 * The fixture replaces the host's pay and analytics methods with recorders and listens to a set of
 * map notifications, so a test opens a dialog, presses something and then compares the recorded
 * lists. A payment stays open until the test answers it with paySucceeds() or payFails(). The
 * recorders hold a pointer to the fixture, so they are registered in SetUp and must be taken out
 * again in TearDown. Tree-walking helpers find nodes and visible texts, and taps go through the
 * backend at world positions.
 */
#pragma once
// Set-up shared by the tests of the map's dialogs (entry, unlock, traffic,
// announcements, lives, shop): the host's pay and analytics calls recorded,
// the map notifications recorded, a stand-in station and helpers to find and
// press buttons.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "DialogTestEnv.h"
#include "View/Dialog/AwardStation.h"
#include "services/host/HostBridge.h"
#include "services/host/HostEntries.h"
#include "services/host/HostMethodTable.h"
#include "services/texts/LangFactory.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"

namespace maptest {

inline std::string text(const std::string& key) { return LangFactory::sharedLangFactory()->getTest(key); }

// Walks the tree depth first, a node before its children, so the texts come out in tree order and
// front() is the first one met. An invisible child hides its whole subtree. The starting node's
// own visibility matters only if it is a label: the children of a hidden start are still visited.
inline void collectTexts(eng::Node* node, std::vector<std::string>& out) {
    if (auto* label = dynamic_cast<eng::LabelTTF*>(node)) {
        if (label->isVisible()) out.push_back(label->getString());
    }
    for (eng::Node* child : node->getChildren()) {
        if (child->isVisible()) collectTexts(child, out);
    }
}
// Compares whole strings; a label that merely contains the wanted text does not match.
inline bool showsText(eng::Node* node, const std::string& wanted) {
    std::vector<std::string> texts;
    collectTexts(node, texts);
    return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}


// One observer per notification name, recording (name, text) in order.
class Notices {
public:
    Notices() {
        for (const char* name : {"HIDE_MAP_BIG_MISSION", "SHOW_READY_TO_FIND_PANEL_NORMAL", "SHOW_LIFEUPING_DIALOG",
                                 "SHOW_HIDDEN_EFFECT", "SHOW_AWARD_LEVEL"}) {
            // Each observer keeps the reference it got from `new` until the destructor releases
            // it.
            observers_.push_back(new One(this, name));
        }
    }
    // Releasing an observer lets its destructor take it off the notification centre, so no
    // notification reaches a Notices that is gone.
    ~Notices() {
        for (One* o : observers_) o->release();
    }
    std::vector<std::pair<std::string, std::string>> posts;
    // Counts exact pairs of name and text; the overload below ignores the text.
    int count(const std::string& name, const std::string& text) const {
        return static_cast<int>(std::count(posts.begin(), posts.end(), std::make_pair(name, text)));
    }
    int count(const std::string& name) const {
        return static_cast<int>(
            std::count_if(posts.begin(), posts.end(), [&](const auto& p) { return p.first == name; }));
    }

private:
    // The callback receives the posted object but not the notification's name, so there is one
    // object per name, carrying the name it was registered for.
    class One : public eng::Ref {
    public:
        One(Notices* owner, std::string name) : owner_(owner), name_(std::move(name)) {
            eng::NotificationCenter::getInstance().addObserver(this, callfuncO_selector(One::heard), name_);
        }
        ~One() override { eng::NotificationCenter::getInstance().removeAllObservers(this); }
        void heard(eng::Ref* object) {
            // A notification without an object, or with one that is no StringObject, is recorded
            // with an empty text, so it is still counted by name.
            auto* s = dynamic_cast<eng::StringObject*>(object);
            owner_->posts.emplace_back(name_, s ? s->getString() : std::string());
        }

    private:
        // Not owned: the Notices outlives its observers because it releases them in its own
        // destructor.
        Notices* owner_;
        std::string name_;
    };
    std::vector<One*> observers_;
};

// A station of the map: a node with its picture at a window point.
class FakeStation : public eng::Node, public AwardStation {
public:
    // The station is autoreleased, so something has to retain it if it is to outlive the pool. Its
    // picture is an empty sprite at the node's origin, kept alive as a child while `image` is a
    // plain pointer to it.
    static FakeStation* create(const eng::Vec2& at) {
        auto* s = new FakeStation();
        s->init();
        s->autorelease();
        s->setPosition(at);
        s->setContentSize(eng::Size(80, 100));
        s->image = eng::Sprite::create();
        s->image->setPosition(0, 0);
        s->addChild(s->image);
        return s;
    }
    eng::Node* getStationNode() override { return this; }
    eng::Node* getImageSprite() override { return image; }
    bool getIsPlayOverEffect() override { return effectOver; }
    bool getIsRewardMisstion() override { return gift; }
    // Opens nothing; it counts the calls so a test can tell whether and how often a dialog asked
    // for it.
    void specialMissionOpen() override { ++opened; }

    eng::Sprite* image = nullptr;
    // True from the start, so a dialog that asks is told the station's effect is over; a test sets
    // it to false for the other case.
    bool effectOver = true;
    bool gift = false;
    int opened = 0;
};

class MapDialogTest : public dialogtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        auto& table = HostMethodTable::getInstance();
        table.registerMethod(HOST_CLASS_PATH, "sendBiData", HOST_SIG_STRING,
                             [this](const std::vector<std::string>& a) {
                                 bi.push_back(a.empty() ? "" : a[0]);
                                 hostCalls.push_back("sendBiData " + bi.back());
                             });
        table.registerMethod(HOST_CLASS_PATH, "pay", HOST_SIG_THREE_STRINGS, [this](const std::vector<std::string>& a) {
            // The three arguments are joined by commas, so ("a", "b", "c") is kept as "a,b,c". A
            // call with another number of arguments is kept as "?", so pays.size() still counts
            // it.
            pays.push_back(a.size() == 3 ? a[0] + "," + a[1] + "," + a[2] : std::string("?"));
            hostCalls.push_back("pay " + pays.back());
        });
        notices = std::make_unique<Notices>();
        // Owned by the scene once added; the member is just a pointer to it.
        under = dialogtest::Underneath::create();
        scene->addChild(under);
    }
    void TearDown() override {
        // The observers go first, before the base class takes down what they are registered with.
        // Both host methods follow, since their lambdas capture this fixture.
        notices.reset();
        HostMethodTable::getInstance().unregisterMethod(HOST_CLASS_PATH, "sendBiData", HOST_SIG_STRING);
        HostMethodTable::getInstance().unregisterMethod(HOST_CLASS_PATH, "pay", HOST_SIG_THREE_STRINGS);
        DialogTest::TearDown();
    }
    int sent(const std::string& t) const { return static_cast<int>(std::count(bi.begin(), bi.end(), t)); }

    // Takes a text key, not the text itself. The first child showing that text ends the search, so
    // the result is also null when that child is not a menu item.
    eng::MenuItem* buttonWithText(eng::Menu* menu, const std::string& key) {
        for (eng::Node* child : menu->getChildren()) {
            if (showsText(child, text(key))) return dynamic_cast<eng::MenuItem*>(child);
        }
        return nullptr;
    }
    // A node's position is given in its parent's space, so the conversion goes through the parent.
    // The node must therefore have one.
    eng::Vec2 worldOf(eng::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
    void tapOn(eng::Node* node) {
        backend->tap(worldOf(node));
        backend->step(1);
    }
    // The host answers the payment.
    void paySucceeds() { Java_com_tavor_org_KIVU_paySucess(); }
    void payFails() { Java_com_tavor_org_KIVU_payFailed(); }

    // The first node of that class under `root` (the running scene when null).
    template <class T>
    T* find(eng::Node* root = nullptr) {
        if (!root) root = eng::Director::getInstance()->getRunningScene();
        if (!root) return nullptr;
        if (auto* hit = dynamic_cast<T*>(root)) return hit;
        for (eng::Node* child : root->getChildren()) {
            if (T* hit = find<T>(child)) return hit;
        }
        return nullptr;
    }
    // Goes on below a match, so nested nodes of the class are counted as well, along with the
    // root.
    template <class T>
    int countOf(eng::Node* root = nullptr) {
        if (!root) root = eng::Director::getInstance()->getRunningScene();
        if (!root) return 0;
        int n = dynamic_cast<T*>(root) ? 1 : 0;
        for (eng::Node* child : root->getChildren()) n += countOf<T>(child);
        return n;
    }

    std::vector<std::string> bi;
    std::vector<std::string> pays;
    std::vector<std::string> hostCalls;  // both of the above, in the order they came
    std::unique_ptr<Notices> notices;
    dialogtest::Underneath* under = nullptr;
};

}  // namespace maptest
