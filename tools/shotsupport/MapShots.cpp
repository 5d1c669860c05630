/*
 * Plays each scene on a freshly opened player record and a freshly built map, then tears the map
 * down before the next one. The scenes share process-wide state, namely the settings store, the
 * director, the selected level and the map's scale, so they must run one after another. The input
 * helpers and shots work only while a scene's callback runs, since the backend exists only around
 * it. A failure is printed and remembered in a flag that is never cleared, yet it doesn't stop
 * later scenes from running.
 */
#include "MapShots.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "ShotCommandLine.h"
#include "View/Map/MapBackGroundLayer.h"
#include "View/Map/MapBackGroundScene.h"
#include "services/texts/LangFactory.h"
#include "data/Config.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/core/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "player/UserData.h"

namespace shotsupport {

namespace {

// A folder of this run's own for the player records, so that two runs at
// once (two builds' test suites) never share one.
std::string makeWorkFolder(const std::string& tool) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("sharpeyes-" + tool + "-XXXXXX")).string();
    // mkdtemp replaces the X's in the pattern itself, so on success the pattern is the folder's
    // name. An empty string means failure.
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

// The folder is made from tool_, not from the parameter, which has been moved from by then. This
// relies on tool_ being declared before work_.
MapShots::MapShots(std::string tool, std::string outDir)
    : tool_(std::move(tool)), out_(std::move(outDir)), work_(makeWorkFolder(tool_)) {
    if (work_.empty()) fail("cannot make a folder for the player records in " +
                            std::filesystem::temp_directory_path().string());
}

MapShots::~MapShots() {
    closeMap();
    // The store lies inside the work folder, so it is closed before the folder is removed.
    eng::Settings::getInstance().close();
    if (!work_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(work_, ignored);
    }
}

// The result is false in every case, so callers can report and give up in one return statement.
bool MapShots::fail(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", tool_.c_str(), what.c_str());
    ok_ = false;
    return false;
}

// A new record in a folder of its own, played along the main path to
// `start.at` with `start.stars` on every level on the way.
bool MapShots::openRecord(const std::string& name, const RecordStart& start) {
    if (work_.empty()) return false;
    const std::string data = work_ + "/" + name;
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    std::filesystem::create_directories(data, ec);
    eng::Settings::getInstance().close();
    eng::FileUtils::getInstance().setWritablePath(data + "/");
    if (ec || !eng::Settings::getInstance().open(data + "/settings.sqlite"))
        return fail(name + ": cannot open a player record in " + data);
    UserData* user = UserData::reload();
    user->setAttr_V("is_first_time", start.firstVisit ? "" : "false");
    // Each turn passes the current level and moves to the one after it. The loop ends at the
    // wanted level, when passing no longer moves the player, or after 1000 levels, so an
    // unreachable level ends in an error and not in a hang.
    for (int guard = 0; guard < 1000 && user->getAtId() != start.at; ++guard) {
        const std::string id = user->getAtId();
        user->setAtStars(id, start.stars);
        user->onPass(id);
        if (user->getAtId() == id) break;
    }
    if (user->getAtId() != start.at)
        return fail(name + ": the main path does not lead to level " + start.at + " (it stops at " +
                    user->getAtId() + ")");
    return true;
}

bool MapShots::scene(const std::string& name, const RecordStart& start, const Scene& play) {
    if (!openRecord(name, start)) return false;
    // Both values are static, so they are set before the map is built.
    Config::selectedGuankaId = start.at;
    MapBackGroundLayer::scaleValue = start.zoom;
    eng::Director::getInstance()->reset();
    backend_ = std::make_unique<eng::HeadlessBackend>(800, 480);
    MapBackGroundScene* map = MapBackGroundScene::scene();
    if (!map) {
        closeMap();
        return fail(name + ": the world map could not be built");
    }
    eng::Director::getInstance()->runWithScene(map);
    backend_->runFor(start.settle);
    scene_ = name;
    play(map);
    closeMap();
    return ok_;
}

void MapShots::closeMap() {
    if (!backend_) return;
    // The director lets go of the scene while the backend still exists. A second call returns at
    // the check above.
    eng::Director::getInstance()->reset();
    backend_.reset();
    MapBackGroundLayer::resetMapScale();
}

void MapShots::after(double seconds) { backend_->runFor(seconds); }

void MapShots::tap(float x, float y) {
    backend_->tap(eng::Vec2(x, y));
    backend_->step(2);
}

// The centre is taken in the node's own space and then converted: a node of 80 by 40 is tapped at
// its point (40, 20).
void MapShots::tapOn(const eng::Node* node) {
    const eng::Size s = node->getContentSize();
    const eng::Vec2 at = node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
    tap(at.x, at.y);
}

void MapShots::shot(const std::string& moment) {
    // Scene "fog" and moment "edge" give fog-edge.png.
    const std::string file = out_ + "/" + scene_ + "-" + moment + ".png";
    std::string error;
    if (backend_->screenshot(file, error)) {
        std::printf("%s\n", file.c_str());
    } else {
        fail(file + ": " + error);
    }
}

int runMapShots(const std::string& tool, const std::string& about, int argc, const char* const* argv,
                const std::function<void(MapShots&)>& scenes) {
    ShotCommandLine options;
    if (std::optional<int> status = readShotCommandLine(tool, about, argc, argv, options)) return *status;
    eng::setLogSink([](const std::string&) {});
    eng::FileUtils::getInstance().setContentRoot(options.contentDir);
    LangFactory::sharedLangFactory()->setLanguage(options.language);
    eng::AudioEngine::install(std::make_unique<eng::RecordingAudioEngine>());
    MapShots shots(tool, options.outDir);
    // Without a work folder no scene is tried and the status is 1.
    if (shots.ok()) scenes(shots);
    return shots.ok() ? 0 : 1;
}

}  // namespace shotsupport
