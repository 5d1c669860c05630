#include "player/PaidGoods.h"

#include "services/host/PayProducts.h"
#include "data/GuanKa.h"
#include "engine/base/Log.h"
#include "player/UserData.h"

void PaidGoods::await(const std::string& productCode) {
    // One purchase at a time, as the host takes them: a second request while
    // one waits is refused by the host, so the answer is still the first's.
    if (awaited_.empty()) awaited_ = productCode;
}

bool PaidGoods::grantConfirmed(UserData& user) {
    if (awaited_.empty()) return false;
    const std::string code = awaited_;
    awaited_.clear();
    const PayProduct* product = PayProducts::byCode(code);
    if (!product) {
        eng::log("purchase: product %s is not one the game sells; nothing handed over", code.c_str());
        return false;
    }
    UserData::WriteStep step;
    if (product->gold > 0) {
        grantGold(user, product->gold);
    } else if (product->what == "lives") {
        refillLives(user);
    } else if (product->what == "bus_ticket") {
        rideThroughStops(user);
    }
    eng::log("purchase: product %s handed over", code.c_str());
    return true;
}

void PaidGoods::grantGold(UserData& user, int gold) {
    user.addAttrValue(UserData::GOLD, gold);
    user.setAttrValue("pay_times", user.getAttrValue("pay_times") + 1);
}

void PaidGoods::refillLives(UserData& user) {
    const int lives = user.getAttrValue(UserData::LIFE);
    const int max = user.get_max_life();
    if (lives < max) user.addAttrValue(UserData::LIFE, max - lives);
}

// The ticket passes the stops of the current theme; the last one, whose next
// level lies in the next theme, is played.
void PaidGoods::rideThroughStops(UserData& user) {
    for (;;) {
        GuanKa* current = GuanKa::getone(user.getAtId());
        if (!current || !current->is_traffic()) break;
        GuanKa* next = GuanKa::getone(current->nextid);
        if (!next || next->theme != current->theme) break;
        const std::string before = user.getAtId();
        user.onPass(current->id);
        if (user.getAtId() == before) break;
    }
}
