// mapshots OUT_DIR [CONTENT_DIR]: plays the world map's after-round
// sequences headless on a fresh player record each and writes PNGs of them
// into OUT_DIR: the stars after a win and the figure walking on, the fog
// lifting before a new theme, the vehicle leaving a traffic stop, a drag
// across a theme border and the map zoomed in.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "View/Map/MapBackGroundController.h"
#include "View/Map/MapBackGroundLayer.h"
#include "View/Map/MapBackGroundScene.h"
#include "data/Config.h"
#include "data/GuanKa.h"
#include "engine/backend/Headless.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/Director.h"
#include "player/UserData.h"

namespace {

class Shots {
public:
    Shots(std::string out, std::string work) : out_(std::move(out)), work_(std::move(work)) {}

    // A fresh record at level `at` (the main path before it passed, `stars`
    // on each), the map opened on it and `play` run against it.
    bool scenario(const std::string& name, const std::string& at, int stars, float zoom,
                  const std::function<void(MapBackGroundScene*)>& play) {
        const std::string data = work_ + "/" + name;
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        eng::Settings::getInstance().close();
        eng::FileUtils::getInstance().setWritablePath(data + "/");
        if (!eng::Settings::getInstance().open(data + "/settings.sqlite")) return false;
        UserData* user = UserData::reload();
        user->setAttr_V("is_first_time", "false");
        for (int guard = 0; guard < 1000 && user->getAtId() != at; ++guard) {
            const std::string id = user->getAtId();
            user->setAtStars(id, stars);
            user->onPass(id);
            if (user->getAtId() == id) break;
        }
        if (user->getAtId() != at) return false;
        Config::selectedGuankaId = at;
        MapBackGroundLayer::scaleValue = zoom;
        eng::Director::getInstance()->reset();
        backend_ = std::make_unique<eng::HeadlessBackend>(800, 480);
        MapBackGroundScene* map = MapBackGroundScene::scene();
        if (!map) return false;
        eng::Director::getInstance()->runWithScene(map);
        backend_->runFor(1.0);
        name_ = name;
        play(map);
        eng::Director::getInstance()->reset();
        backend_.reset();
        MapBackGroundLayer::resetMapScale();
        return ok_;
    }

    void after(double seconds) { backend_->runFor(seconds); }
    eng::HeadlessBackend& backend() { return *backend_; }

    void shot(const std::string& what) {
        const std::string file = out_ + "/" + name_ + "-" + what + ".png";
        std::string error;
        if (backend_->screenshot(file, error)) {
            std::printf("%s\n", file.c_str());
        } else {
            std::fprintf(stderr, "mapshots: %s: %s\n", file.c_str(), error.c_str());
            ok_ = false;
        }
    }

private:
    std::string out_, work_, name_;
    std::unique_ptr<eng::HeadlessBackend> backend_;
    bool ok_ = true;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: mapshots OUT_DIR [CONTENT_DIR]\n");
        return 2;
    }
    const std::string out = argv[1];
    std::filesystem::create_directories(out);
    const std::string work = (std::filesystem::temp_directory_path() / "sharpeyes-mapshots").string();
    eng::setLogSink([](const std::string&) {});
    eng::FileUtils::getInstance().setContentRoot(argc == 3 ? argv[2] : MAPSHOTS_DEFAULT_CONTENT);
    eng::AudioEngine::install(std::make_unique<eng::RecordingAudioEngine>());
    Shots shots(out, work);
    bool ok = true;

    ok &= shots.scenario("win", "104", 3, 1.0f, [&](MapBackGroundScene* map) {
        UserData::sharedUserData()->setAtStars("104", 3);
        map->bigMapShowStar();
        shots.after(0.9);
        shots.shot("stars");
        shots.after(0.5);
        shots.shot("walking");
        shots.after(1.0);
        shots.shot("arrived");
    });
    ok &= shots.scenario("newtheme", "107", 2, 1.0f, [&](MapBackGroundScene* map) {
        map->bigMapShowStar();
        shots.after(1.5);
        shots.shot("fog-moving");
        shots.after(1.2);
        shots.shot("walking");
        shots.after(2.5);
        shots.shot("arrived");
    });
    ok &= shots.scenario("traffic", "151", 2, 1.0f, [&](MapBackGroundScene* map) {
        shots.shot("stop");
        map->getLayer()->moveToNext();
        shots.after(0.5);
        shots.shot("vehicle");
    });
    ok &= shots.scenario("drag", "108", 2, 1.0f, [&](MapBackGroundScene*) {
        // From the middle of theme 2 towards theme 1, held over the border.
        eng::HeadlessBackend& b = shots.backend();
        b.touchDown(0, eng::Vec2(200, 240));
        for (int i = 1; i <= 20; ++i) {
            b.touchMove(0, eng::Vec2(200 + 12.0f * static_cast<float>(i), 240));
            b.step(1);
        }
        shots.shot("held");
        b.touchUp(0, eng::Vec2(440, 240));
        shots.after(1.5);
        shots.shot("settled");
    });
    ok &= shots.scenario("zoom", "113", 2, 1.5f, [&](MapBackGroundScene*) { shots.shot("one-and-a-half"); });
    return ok ? 0 : 1;
}
