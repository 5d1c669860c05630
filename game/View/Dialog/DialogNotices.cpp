#include "View/Dialog/DialogNotices.h"

#include "View/Dialog/DialogPictures.h"
#include "View/Dialog/Tips.h"
#include "app/host/HostBridge.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"

void postDialogNotice(const std::string& name, const std::string& text) {
    eng::NotificationCenter::getInstance().postNotification(name, eng::StringObject::create(text));
}

void showPaymentDeclined(eng::Node* dialog, eng::Node* button) {
    Tips* line = Tips::create();
    if (!dialog || !line) return;
    line->initialize(button, dialogText("Common_PayDeclined"), Tips::RIGHT_TOP, 220);
    dialog->addChild(line, 10);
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
