#pragma once
// Shared set-up of the map tests: the shipped content (with a folder searched
// first where a test may put tables of its own), a player record of its own,
// a headless engine, and helpers that set the record up and find the map's
// parts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "View/Dialog/AnnouncementBoxes.h"
#include "View/Dialog/AwardLevelUnlock.h"
#include "View/Dialog/LifeUpingDialog.h"
#include "View/Dialog/TaskMissionDialog.h"
#include "View/Dialog/TrafficDialogs.h"
#include "View/Map/MapBackGroundController.h"
#include "services/events/ComEventDispacher.h"
#include "View/Map/MapBackGroundLayer.h"
#include "View/Map/MapBackGroundScene.h"
#include "View/Map/MapBackGuankaMissions.h"
#include "View/Map/MapScenery.h"
#include "View/Map/PlayerView.h"
#include "View/Map/StoryLayer.h"
#include "View/Map/MapTouchBlocker.h"
#include "View/Map/ThemeMapView.h"
#include "data/Config.h"
#include "data/GuanKa.h"
#include "data/Theme.h"
#include "engine/backend/Headless.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "player/UserData.h"

namespace maptest {

class MapTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "sharpeyes-map-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        ASSERT_NE(made, nullptr);
        dir = made;
        eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        auto& files = eng::FileUtils::getInstance();
        files.setContentRoot(SHARPEYES_CONTENT_DIR);
        files.setSearchPaths({dir + "/front"});
        files.setWritablePath(dir + "/");
        ASSERT_TRUE(eng::Settings::getInstance().open(dir + "/settings.sqlite"));
        GuanKa::purge();
        UserData::reload();
        eng::AudioEngine::install(std::make_unique<eng::RecordingAudioEngine>());
        eng::Director::getInstance()->reset();
        backend = std::make_unique<eng::HeadlessBackend>(800, 480);
        ASSERT_TRUE(backend->ok());
        Config::selectedGuankaId = "101";
        MapBackGroundLayer::resetMapScale();
        // Past the first-visit guide unless a test wants it.
        UserData::sharedUserData()->setAttr_V("is_first_time", "false");
    }

    void TearDown() override {
        backend.reset();
        eng::setLogSink([](const std::string&) {});
        eng::Settings::getInstance().close();
        GuanKa::purge();
        Theme::purge();
        MapBackGroundLayer::resetMapScale();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Plays the main path from the current level until `id` is the current one.
    void advanceTo(const std::string& id) {
        UserData* user = UserData::sharedUserData();
        for (int guard = 0; guard < 1000 && user->getAtId() != id; ++guard) {
            const std::string at = user->getAtId();
            user->onPass(at);
            if (user->getAtId() == at) break;
        }
        ASSERT_EQ(user->getAtId(), id);
    }

    // Builds a map scene and runs it until the stations have grown in.
    MapBackGroundScene* openMap(double settle = 1.0) {
        MapBackGroundScene* map = MapBackGroundScene::scene();
        EXPECT_NE(map, nullptr);
        eng::Director* d = eng::Director::getInstance();
        if (d->getRunningScene()) {
            d->replaceScene(map);
        } else {
            d->runWithScene(map);
        }
        backend->step(1);
        if (settle > 0) backend->runFor(settle);
        return map;
    }

    MapBackGroundLayer* layer(MapBackGroundScene* map) { return map->getLayer(); }
    MapBackGroundController* controller(MapBackGroundScene* map) { return map->getLayer()->getController(); }

    // The station of a level among the panels on screen, or null.
    MapBackGuankaMissions* station(MapBackGroundScene* map, const std::string& id) {
        return layer(map)->getMissionById(id);
    }

    // Where a node's content centre is on screen, in design points.
    static eng::Vec2 onScreen(const eng::Node* node) {
        const eng::Size s = node->getContentSize();
        return node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
    }

    // Waits out the story page's hourglass, taps the page and lets it fade away.
    void closeStory(MapBackGroundScene* map) {
        for (int frame = 0; frame < 600 && !openStory(map); ++frame) backend->step(1);
        for (int frame = 0; frame < 600 && openStory(map) && !openStory(map)->isClosable(); ++frame) backend->step(1);
        ASSERT_NE(openStory(map), nullptr);
        backend->tap(eng::Vec2(400, 240));
        backend->runFor(1.3);
        EXPECT_EQ(openStory(map), nullptr);
    }
    static StoryLayer* openStory(MapBackGroundScene* map) {
        for (eng::Node* child : map->getChildren())
            if (auto* story = dynamic_cast<StoryLayer*>(child)) return story;
        return nullptr;
    }

    int logCount(const std::string& text) const {
        int n = 0;
        for (const auto& line : logLines) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    // Every node of type T under `root`, depth first.
    template <typename T>
    static std::vector<T*> found(eng::Node* root) {
        std::vector<T*> out;
        if (auto* t = dynamic_cast<T*>(root)) out.push_back(t);
        for (eng::Node* child : root->getChildren()) {
            std::vector<T*> more = found<T>(child);
            out.insert(out.end(), more.begin(), more.end());
        }
        return out;
    }
    // The levels whose entry dialogs are open on the map, in tree order.
    static std::vector<std::string> entryDialogs(eng::Node* map) {
        std::vector<std::string> ids;
        for (TaskMissionDialog* d : found<TaskMissionDialog>(map)) ids.push_back(d->getLevel() ? d->getLevel()->id : "");
        return ids;
    }
    // Closes every dialog of type T open on the map.
    template <typename T>
    void closeAll(eng::Node* map) {
        for (T* d : found<T>(map)) d->removeFromParent();
        backend->step(1);
    }

    static int blockers(const eng::Node* layer) {
        int n = 0;
        for (const eng::Node* child : layer->getChildren()) n += child->getTag() == MapTouchBlocker::TAG ? 1 : 0;
        return n;
    }

    // Writes a copy of a shipped table into the front folder with one cell
    // changed (patches of the same table add up).
    void patchTableRow(const std::string& table, const std::string& id, const std::string& column,
                       const std::string& value) {
        const std::filesystem::path path = std::filesystem::path(dir) / "front" / "db" / (table + ".table");
        std::ifstream in(std::filesystem::exists(path) ? path.string()
                                                       : std::string(SHARPEYES_CONTENT_DIR) + "/db/" + table + ".table");
        std::string header;
        std::getline(in, header);
        std::vector<std::string> names;
        std::stringstream hs(header);
        for (std::string name; std::getline(hs, name, '\t');) names.push_back(name);
        std::ostringstream out;
        out << header << "\n";
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> cells;
            std::stringstream ls(line);
            for (std::string cell; std::getline(ls, cell, '\t');) cells.push_back(cell);
            cells.resize(names.size());
            if (!cells.empty() && cells[0] == id) {
                for (std::size_t i = 0; i < names.size(); ++i)
                    if (names[i] == column) cells[i] = value;
            }
            for (std::size_t i = 0; i < cells.size(); ++i) out << (i ? "\t" : "") << cells[i];
            out << "\n";
        }
        in.close();
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << out.str();
        GuanKa::purge();
        Theme::purge();
    }

    std::string dir;
    std::unique_ptr<eng::HeadlessBackend> backend;
    std::vector<std::string> logLines;
};

}  // namespace maptest
