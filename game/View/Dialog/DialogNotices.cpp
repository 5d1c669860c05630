#include "View/Dialog/DialogNotices.h"

#include "services/host/HostBridge.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"
#include "player/UserData.h"

void postDialogNotice(const std::string& name, const std::string& text) {
    eng::NotificationCenter::getInstance().postNotification(name, eng::StringObject::create(text));
}

void PendingPurchase::ask(const std::string& kind, const std::string& code, const std::string& price) {
    waiting_ = true;
    UserData::sharedUserData()->paidGoods().await(code);
    pay(kind, code, price);
}

PendingPurchase::~PendingPurchase() { takeAnswer(); }

bool PendingPurchase::takeAnswer() {
    const bool mine = waiting_;
    waiting_ = false;
    // Given up before the answer: a late confirmation hands nothing over.
    // (After a confirmation the product is already handed over.)
    if (mine) {
        if (UserData* user = UserData::loadedUserData()) user->paidGoods().forget();
    }
    return mine;
}
