// The game in the browser. The data folder is a file system in memory copied
// to IndexedDB; the page starts the game once the saved copy is read back
// (or the browser refused storage), so the store is opened on the player's
// own record.

#include <emscripten.h>

#include "engine/backend/Runner.h"
#include "web/WebApp.h"

namespace {
constexpr const char* DATA_FOLDER = "/data";
constexpr const char* CONTENT_FOLDER = "/content";
}  // namespace

extern "C" {

// Called by the page once the data folder is ready. The page's address may
// say, as the desktop's options do: ?seed=N deals every board from N (a bug
// report, a test replaying a path), ?level=ID starts straight into that
// level's round, ?stats=1 logs the frame statistics once a second.
EMSCRIPTEN_KEEPALIVE void sharpeyes_start(int storageRefused, int seeded, int seed, const char* levelId, int stats) {
    eng::RunOptions options;
    options.programName = "sharpeyes";
    options.contentDir = CONTENT_FOLDER;
    options.dataDir = DATA_FOLDER;
    options.stats = stats != 0;
    // Lives as long as the page: the frame loop runs after this returns.
    static WebApp app(storageRefused != 0, levelId ? levelId : "");
    if (seeded) app.pinLaunchSeed(seed);
    eng::runApplication(app, options);
}

// A phone's motion sensor, in g, from the page's devicemotion events.
EMSCRIPTEN_KEEPALIVE void sharpeyes_device_motion(double x, double y, double z) { eng::deviceMotion(x, y, z); }
}

int main() {
    // Reads IndexedDB's copy into the data folder, then starts the game.
    EM_ASM(
        {
            var folder = UTF8ToString($0);
            FS.mkdir(folder);
            var params = new URLSearchParams(location.search);
            var seed = params.get("seed");
            var seeded = seed !== null && seed.length < 10 && String(parseInt(seed, 10)) === seed;
            var start = function(refused) {
                Module.ccall("sharpeyes_start", null, ["number", "number", "number", "string", "number"],
                             [refused ? 1 : 0, seeded ? 1 : 0, seeded ? parseInt(seed, 10) : 0,
                              (params.get("level") || "").slice(0, 16), params.get("stats") === "1" ? 1 : 0]);
            };
            try {
                FS.mount(IDBFS, {}, folder);
            } catch (e) {
                console.error("no IndexedDB: " + e);
                start(true);
                return;
            }
            FS.syncfs(true, function(error) {
                if (error) console.error("the saved data cannot be read: " + error);
                start(!!error);
            });
        },
        DATA_FOLDER);
    return 0;
}
