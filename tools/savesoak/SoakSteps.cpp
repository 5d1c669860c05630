#include "SoakSteps.h"

#include <sqlite3.h>

#include <cstdlib>

#include "data/GuanKa.h"
#include "engine/base/Clock.h"
#include "engine/base/Settings.h"
#include "services/host/HostEntries.h"
#include "player/UserData.h"
#include "round/NormalFind.h"

namespace soak {

const char* const STEP_KEY = "soak_step";

namespace {
constexpr double kStartTime = 1767225600;  // the clock of step 0
constexpr int kFindGold = 5;
const char* const kGoldPackCode = "0";
}  // namespace

int purchasesUpTo(int k) { return k >= PURCHASE_STEP ? (k - PURCHASE_STEP) / 10 + 1 : 0; }

void playStep(int k) {
    srand48(k);
    eng::Clock::pin(kStartTime + 10.0 * k);
    UserData* user = UserData::sharedUserData();
    const bool safePoint = k % 10 == PURCHASE_STEP || k % 10 == 9;
    {
        UserData::WriteStep step;
        switch (k % 10) {
            case 0: {
                // A round starts: its set-up counts the attempt.
                GuanKa* level = GuanKa::getone(user->getAtId());
                if (level && !level->is_giftmode()) NormalFind round(level);
                break;
            }
            case PURCHASE_STEP:
                // A gold pack the host confirms, as the shop asks for it:
                // the gold and the purchase counter are handed over with
                // the confirmation.
                user->paidGoods().await(kGoldPackCode);
                Java_com_tavor_org_KIVU_paySucess();
                break;
            case 9: {
                // The level is won: stars and their gold, then the pass.
                GuanKa* level = GuanKa::getone(user->getAtId());
                if (level) {
                    level->getStar_And_Gold_N_onWin(k % 60);
                    user->onPass(level->id);
                }
                break;
            }
            default: user->addAttrValue(UserData::GOLD, kFindGold); break;
        }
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
