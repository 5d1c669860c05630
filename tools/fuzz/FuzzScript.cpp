// Desktop scripts: parse them, then play them headless for a few seconds
// against an empty scene (shots are not written).

#include <memory>
#include <vector>

#include "FuzzTarget.h"
#include "engine/backend/Headless.h"
#include "engine/backend/Script.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace {
struct Stage {
    Stage() {
        eng::setLogSink([](const std::string&) {});
        backend = std::make_unique<eng::HeadlessBackend>(200, 120);
        eng::Director::getInstance()->runWithScene(eng::Scene::create());
        backend->step(1);
    }
    std::unique_ptr<eng::HeadlessBackend> backend;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Never destroyed: it must outlive the engine's caches at exit.
    static Stage& stage = *new Stage;
    std::vector<eng::ScriptCommand> commands;
    std::string error;
    if (!eng::parseScript(fuzz::text(data, size), commands, error)) return 0;
    eng::ScriptPlayer player(std::move(commands), [](const std::string&, std::string&) { return true; });
    player.setLifecycle([](bool) {});
    double now = 0;
    for (int frame = 0; frame < 180 && !player.finished(); ++frame) {
        stage.backend->step(1);
        now += 1.0 / 60;
        if (!player.advance(now)) break;
        eng::Clock::seconds();  // the game reads the clock every frame
    }
    eng::Director::getInstance()->cancelAllTouches();
    eng::Clock::release();
    return 0;
}
