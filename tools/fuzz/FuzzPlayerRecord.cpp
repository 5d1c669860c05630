// The player record as the game finds it in the settings: every value may be
// anything (a damaged or edited store), integers scrambled. The record is
// loaded from it and used the way a run uses it: lives regrow, gold and items
// are added and spent against their caps, a level is passed, stars are set,
// the figure's position is looked up.
//
// Input: lines "KEY=VALUE"; the value's bytes are stored as they stand.

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "FuzzTarget.h"
#include "data/Config.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "player/UserData.h"

namespace {
struct Store {
    Store() {
        eng::setLogSink([](const std::string&) {});
        eng::FileUtils::getInstance().setContentRoot(SHARPEYES_CONTENT_DIR);
        // tmpfs where there is one: the store syncs every write.
        std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        dir = base / ("sharpeyes-fuzz-player-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        eng::Settings::getInstance().open((dir / "settings.sqlite").string());
        eng::Clock::pin(1700000000);
    }
    ~Store() {
        eng::Settings::getInstance().close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Store store;
    eng::Settings& settings = eng::Settings::getInstance();
    {
        eng::Settings::Transaction step(settings);
        settings.clear();
        std::istringstream lines(fuzz::text(data, size));
        for (std::string line; std::getline(lines, line);) {
            const std::size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            settings.setStringForKey(line.substr(0, eq), line.substr(eq + 1));
        }
    }
    UserData::releaseRetired();
    UserData* user = UserData::reload();
    for (const std::string& name : {UserData::GOLD, UserData::KEY, UserData::ATOM, UserData::LEIFENG}) {
        const int before = user->getAttrValue(name);
        user->addAttrValue(name, 50);
        user->addAttrValue(name, -before);
    }
    user->getAttrValue(UserData::LIFE);  // lives regrow from the stored pending time
    user->addAttrValue(UserData::LIFE, -1);
    user->is_Newer();
    user->get_At_Point();
    const std::string at = user->getAtId();
    user->setAtStars(at, user->getGuankaStar(at) + 1);
    user->onPass(at);
    user->get_At_Point();
    return 0;
}
