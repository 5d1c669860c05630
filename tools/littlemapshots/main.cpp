// littlemapshots OUT_DIR [CONTENT_DIR]: plays the world map's overlays
// headless, each on a fresh player record, and writes PNGs of them into
// OUT_DIR: the first visit's book page, a guide talk, two story pages, the
// little map of theme 6 (a win and the walk, a gift station, the last
// station's hand-over) and the hidden-level list with the dialog it opens.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "View/Dialog/AwardLevelUnlock.h"
#include "View/Map/LittleMapBackLayer.h"
#include "View/Map/LittleMapLayer.h"
#include "View/Map/MapBackGroundLayer.h"
#include "View/Map/MapBackGroundScene.h"
#include "View/Map/MapBackGroundTitleNode.h"
#include "View/Map/MapBackGuankaMissions.h"
#include "View/Map/MapExits.h"
#include "View/Map/SpecialMissionScrollView.h"
#include "data/Config.h"
#include "data/GuanKa.h"
#include "engine/backend/Headless.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "player/UserData.h"

namespace {

class Shots {
public:
    Shots(std::string out, std::string work) : out_(std::move(out)), work_(std::move(work)) {}

    // A fresh record at level `at`, the map opened on it and `play` run against it.
    bool scenario(const std::string& name, const std::string& at, bool firstVisit,
                  const std::function<void(MapBackGroundScene*)>& play) {
        const std::string data = work_ + "/" + name;
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        eng::Settings::getInstance().close();
        eng::FileUtils::getInstance().setWritablePath(data + "/");
        if (!eng::Settings::getInstance().open(data + "/settings.sqlite")) return false;
        UserData* user = UserData::reload();
        user->setAttr_V("is_first_time", firstVisit ? "" : "false");
        for (int guard = 0; guard < 1000 && user->getAtId() != at; ++guard) {
            const std::string id = user->getAtId();
            user->setAtStars(id, 2);
            user->onPass(id);
            if (user->getAtId() == id) break;
        }
        if (user->getAtId() != at) return false;
        Config::selectedGuankaId = at;
        eng::Director::getInstance()->reset();
        backend_ = std::make_unique<eng::HeadlessBackend>(800, 480);
        MapBackGroundScene* map = MapBackGroundScene::scene();
        if (!map) return false;
        eng::Director::getInstance()->runWithScene(map);
        backend_->runFor(firstVisit ? 0.5 : 1.0);
        name_ = name;
        play(map);
        eng::Director::getInstance()->reset();
        backend_.reset();
        MapBackGroundLayer::resetMapScale();
        return ok_;
    }

    void after(double seconds) { backend_->runFor(seconds); }
    void tap(float x, float y) {
        backend_->tap(eng::Vec2(x, y));
        backend_->step(2);
    }
    void tapOn(const eng::Node* node) {
        const eng::Size s = node->getContentSize();
        const eng::Vec2 at = node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
        tap(at.x, at.y);
    }

    void shot(const std::string& what) {
        const std::string file = out_ + "/" + name_ + "-" + what + ".png";
        std::string error;
        if (backend_->screenshot(file, error)) {
            std::printf("%s\n", file.c_str());
        } else {
            std::fprintf(stderr, "littlemapshots: %s: %s\n", file.c_str(), error.c_str());
            ok_ = false;
        }
    }

private:
    std::string out_, work_, name_;
    std::unique_ptr<eng::HeadlessBackend> backend_;
    bool ok_ = true;
};

LittleMapLayer* littleMapOf(MapBackGroundScene* map) {
    return dynamic_cast<LittleMapLayer*>(map->getChildByTag(MapBackGroundScene::LITTLE_MAP_TAG));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: littlemapshots OUT_DIR [CONTENT_DIR]\n");
        return 2;
    }
    const std::string out = argv[1];
    std::filesystem::create_directories(out);
    const std::string work = (std::filesystem::temp_directory_path() / "sharpeyes-littlemapshots").string();
    eng::setLogSink([](const std::string&) {});
    eng::FileUtils::getInstance().setContentRoot(argc == 3 ? argv[2] : LITTLEMAPSHOTS_DEFAULT_CONTENT);
    eng::AudioEngine::install(std::make_unique<eng::RecordingAudioEngine>());
    Shots shots(out, work);
    bool ok = true;

    ok &= shots.scenario("firstvisit", "101", true, [&](MapBackGroundScene*) {
        shots.shot("book-page");
        shots.after(1.0);
        shots.shot("hand");
        shots.tap(150, 240);
        shots.after(0.6);
        shots.shot("page-turning");
        shots.after(3.5);
        shots.shot("zoom-on-101");
    });
    ok &= shots.scenario("talk", "102", false, [&](MapBackGroundScene* map) {
        MapExits::MapGuideTalkView(map->getLayer(), "102");
        shots.after(0.2);
        shots.shot("first-line");
        shots.tap(400, 240);
        shots.after(0.2);
        shots.shot("last-line");
    });
    for (int theme : {1, 2}) {
        const std::string at = theme == 1 ? "101" : "108";
        ok &= shots.scenario("story" + std::to_string(theme), at, false, [&](MapBackGroundScene* map) {
            MapExits::StoryLayer(map, theme, true);
            shots.after(0.5);
            shots.shot("appearing");
            shots.after(1.0);
            shots.shot("hourglass");
            shots.after(1.5);
            shots.shot("hourglass-done");
            shots.tap(400, 240);
            shots.after(0.5);
            shots.shot("closing");
        });
    }
    ok &= shots.scenario("littlemap", "175", false, [&](MapBackGroundScene* map) {
        map->addLittleMap();
        shots.after(0.5);
        shots.shot("open");
        map->littleMapShowStar();
        shots.after(0.9);
        shots.shot("stars");
        shots.after(2.6);
        shots.shot("walking");
        shots.after(5.0);
        shots.shot("dialog");
    });
    ok &= shots.scenario("gift", "181", false, [&](MapBackGroundScene* map) {
        map->addLittleMap();
        shots.after(0.5);
        shots.shot("station");
        if (LittleMapLayer* little = littleMapOf(map))
            shots.tapOn(little->getBackLayer()->getStation("181")->getIcon());
        shots.after(1.0);
        shots.shot("reward-game");
    });
    ok &= shots.scenario("laststation", "200", false, [&](MapBackGroundScene* map) {
        map->addLittleMap();
        shots.after(0.5);
        shots.shot("band-end");
        map->littleMapShowStar();
        shots.after(0.1);
        shots.shot("handed-over");
        shots.after(2.0);
        shots.shot("world-map");
    });
    ok &= shots.scenario("hiddenlist", "127", false, [&](MapBackGroundScene* map) {
        map->getLayer()->getTitleNode()->keyCallBack(nullptr);
        shots.after(0.15);
        shots.shot("sliding-in");
        shots.after(1.0);
        shots.shot("rows");
        auto* list = dynamic_cast<SpecialMissionScrollView*>(map->getLayer()->getSpecialMissionList());
        if (list && list->cellForRow(0)) shots.tapOn(list->cellForRow(0)->getChildByTag(SpecialMissionScrollView::ICON_TAG));
        shots.after(1.0);
        // Until the map's unlock exit is wired the dialog is opened here as the scene would.
        if (!map->getChildByTag(11)) {
            AwardLevelUnlock* dialog = AwardLevelUnlock::create();
            if (dialog) {
                dialog->initialize("126", map->getLayer()->getMissionById("126"), nullptr);
                map->addChild(dialog, MapBackGroundScene::OVERLAY_Z);
            }
        }
        shots.after(1.0);
        shots.shot("unlock-dialog");
    });
    return ok ? 0 : 1;
}
