/*
 * Plays numbered steps on the player record and reads the whole store back for comparison. The
 * last digit of the step number picks the kind of step, and the random seed and the pinned clock
 * come from that number too, so a replay on an equal record repeats the step. Each step's changes
 * and its number are written inside one WriteStep scope; a backup follows some steps once that
 * scope has closed.
 */
#include "SoakSteps.h"

#include <sqlite3.h>

#include <cstdlib>

#include "data/GuanKa.h"
#include "engine/base/Clock.h"
#include "engine/base/Settings.h"
#include "player/UserData.h"
#include "round/NormalFind.h"

namespace soak {

const char* const STEP_KEY = "soak_step";

namespace {
// Steps lie ten seconds apart on the pinned clock, so step 37 plays at this time plus 370.
constexpr double kStartTime = 1767225600;  // the clock of step 0
constexpr int kFindGold = 5;
constexpr int kPrice = 30;
}  // namespace

void playStep(int k) {
    srand48(k);
    eng::Clock::pin(kStartTime + 10.0 * k);
    UserData* user = UserData::sharedUserData();
    // Purchases and passes, the steps ending in 6 and 9, are followed by a backup.
    const bool safePoint = k % 10 == 6 || k % 10 == 9;
    {
        UserData::WriteStep step;
        switch (k % 10) {
            case 0: {
                // A round starts: its set-up counts the attempt.
                GuanKa* level = GuanKa::getone(user->getAtId());
                // The round is dropped as soon as it is built, as no picture needs to be tapped.
                if (level && !level->is_giftmode()) NormalFind round(level);
                break;
            }
            case 6:
                // A purchase granted: the price paid and the item handed over.
                if (user->getAttrValue(UserData::GOLD) >= kPrice) {
                    // Price, item and count change within the same write step, so a kill can't
                    // leave the gold spent without the atom.
                    user->addAttrValue(UserData::GOLD, -kPrice);
                    user->addAttrValue(UserData::ATOM, 1);
                    user->addAttrValue("pay_times", 1);
                }
                break;
            case 9: {
                // The level is won: stars and their gold, then the pass.
                GuanKa* level = GuanKa::getone(user->getAtId());
                if (level) {
                    // As k ends in 9 here, the argument runs through 9, 19 and so on to 59, then
                    // starts again: step 69 passes 9.
                    level->getStar_And_Gold_N_onWin(k % 60);
                    user->onPass(level->id);
                }
                break;
            }
            default: user->addAttrValue(UserData::GOLD, kFindGold); break;
        }
        // Must stay inside the braces: the number then shares the step's commit and tells which
        // step the values belong to.
        eng::Settings::getInstance().setIntegerForKey(STEP_KEY, k);
    }
    if (safePoint) UserData::backUpNow();
}

std::map<std::string, std::string> everyValue() {
    // Read through SQLite directly: the store's own reads go by key.
    std::map<std::string, std::string> values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(eng::Settings::getInstance().path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* all = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &all, nullptr) == SQLITE_OK) {
            while (sqlite3_step(all) == SQLITE_ROW) {
                auto text = [&](int column) {
                    // Taking bytes and length keeps values with embedded zero bytes whole; a null
                    // pointer, as for NULL or an empty blob, becomes an empty string.
                    const void* bytes = sqlite3_column_blob(all, column);
                    const int size = sqlite3_column_bytes(all, column);
                    return bytes ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size))
                                 : std::string();
                };
                values[text(0)] = text(1);
            }
        }
        sqlite3_finalize(all);
    }
    sqlite3_close(db);
    return values;
}

}  // namespace soak
