#include "View/Dialog/DialogNotices.h"

#include "services/host/HostBridge.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"

void postDialogNotice(const std::string& name, const std::string& text) {
    eng::NotificationCenter::getInstance().postNotification(name, eng::StringObject::create(text));
}

void PendingPurchase::ask(const std::string& kind, const std::string& code, const std::string& price) {
    waiting_ = true;
    pay(kind, code, price);
}

bool PendingPurchase::takeAnswer() {
    const bool mine = waiting_;
    waiting_ = false;
    return mine;
}
