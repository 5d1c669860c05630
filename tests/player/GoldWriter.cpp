// Writes gold and passed levels to the player record as fast as it can,
// until it is killed. Started by the crash-safety test.
//
//   player_gold_writer SETTINGS_FILE
//
// Step i sets gold to i and then passes level "p<i>", so a record that
// survived a kill always has gold equal to the number of passes or one more.

#include <cstdio>
#include <string>

#include "data/T_String.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Settings.h"
#include "player/UserData.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SETTINGS_FILE\n", argv[0]);
        return 2;
    }
    eng::FileUtils::getInstance().setContentRoot(DATA_FIXTURES_DIR);
    if (!eng::Settings::getInstance().open(argv[1])) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    UserData* user = UserData::sharedUserData();
    const std::string log = user->getPassLog();
    int step = static_cast<int>(T_String::split(log, ',').size());
    std::printf("ready %d\n", step);
    std::fflush(stdout);
    for (;;) {
        ++step;
        user->setAttrValue(UserData::GOLD, step);
        user->onPass("p" + T_String::itoa(step));
    }
}
