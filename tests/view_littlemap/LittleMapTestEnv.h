#pragma once
// The map fixture plus what the little-map tests share: opening the little
// map over a map scene, catching notifications and events, and counting the
// sounds played.

#include <string>
#include <vector>

#include "MapTestEnv.h"
#include "View/Map/LittleMapBackLayer.h"
#include "View/Map/LittleMapLayer.h"
#include "app/AudioHelper.h"
#include "services/events/ComEventDispacher.h"
#include "services/events/NotificationNames.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"
#include "engine/core/AudioEngine.h"

namespace littlemaptest {

// Everything posted under one notification name while it lives.
class Catcher : public eng::Ref {
public:
    explicit Catcher(const std::string& name) : name(name) {
        eng::NotificationCenter::getInstance().addObserver(this, callfuncO_selector(Catcher::got), name);
    }
    ~Catcher() override { eng::NotificationCenter::getInstance().removeObserver(this, name); }
    void got(eng::Ref* object) {
        auto* text = dynamic_cast<eng::StringObject*>(object);
        objects.push_back(object);
        texts.push_back(text ? text->getString() : std::string());
    }
    std::string name;
    std::vector<eng::Ref*> objects;  // not retained: compare, never use after the post
    std::vector<std::string> texts;
};

// Counts one numbered event, and the order events of interest come in.
class EventLog : public eng::Ref {
public:
    EventLog() {
        for (auto [type, handler] : handlers()) ComEventDispacher::getInstance()->addEventListener(this, type, handler);
    }
    ~EventLog() override {
        for (auto [type, handler] : handlers())
            ComEventDispacher::getInstance()->removeEventListener(this, type, handler);
    }
    void on12() { seen.push_back(12); }
    void on13() { seen.push_back(13); }
    void on18() { seen.push_back(18); }
    void on30() { seen.push_back(30); }
    int count(int id) const {
        int n = 0;
        for (int s : seen) n += s == id ? 1 : 0;
        return n;
    }
    std::vector<int> seen;

private:
    static std::vector<std::pair<EDataSaveType, eng::SEL_CallFunc>> handlers() {
        return {{EVENT_LITTLE_MAP_READY_PANEL, callfunc_selector(EventLog::on12)},
                {EVENT_CLOSE_LITTLE_MAP, callfunc_selector(EventLog::on13)},
                {EVENT_BIG_MAP_SHOW_STAR, callfunc_selector(EventLog::on18)},
                {EVENT_GUIDE_PAGE_TURNED, callfunc_selector(EventLog::on30)}};
    }
};

class LittleMapTest : public maptest::MapTest {
protected:
    // The map scene with the little map of the current level's theme open.
    LittleMapLayer* openLittleMap(MapBackGroundScene*& map) {
        map = openMap();
        map->addLittleMap();
        backend->step(1);
        return littleMapOf(map);
    }
    static LittleMapLayer* littleMapOf(MapBackGroundScene* map) {
        return dynamic_cast<LittleMapLayer*>(map->getChildByTag(MapBackGroundScene::LITTLE_MAP_TAG));
    }
    // A finger down on the node's centre, moved sideways by `dx` and lifted.
    void press(const eng::Node* node, float dx = 0) {
        const eng::Vec2 at = onScreen(node);
        backend->touchDown(0, at);
        backend->step(1);
        if (dx != 0) {
            backend->touchMove(0, at + eng::Vec2(dx / 2, 0));
            backend->step(1);
            backend->touchMove(0, at + eng::Vec2(dx, 0));
            backend->step(1);
        }
        backend->touchUp(0, at + eng::Vec2(dx, 0));
        backend->step(1);
    }
    void drag(float fromX, float toX, float y = 240) {
        backend->touchDown(0, eng::Vec2(fromX, y));
        backend->step(1);
        const int steps = 10;
        for (int i = 1; i <= steps; ++i) {
            backend->touchMove(0, eng::Vec2(fromX + (toX - fromX) * i / steps, y));
            backend->step(1);
        }
        backend->touchUp(0, eng::Vec2(toX, y));
        backend->step(1);
    }
    template <typename T>
    static int childrenOf(const eng::Node* node) {
        int n = 0;
        for (const eng::Node* child : node->getChildren()) n += dynamic_cast<const T*>(child) ? 1 : 0;
        return n;
    }
    static eng::RecordingAudioEngine& audio() {
        return static_cast<eng::RecordingAudioEngine&>(eng::AudioEngine::getInstance());
    }
    static int effectsPlayed(int type) {
        const std::string file = AudioHelper::getEffectUrl(type);
        int n = 0;
        for (const std::string& line : audio().requests())
            n += line.rfind("playEffect", 0) == 0 && !file.empty() && line.find(file) != std::string::npos ? 1 : 0;
        return n;
    }
};

}  // namespace littlemaptest
