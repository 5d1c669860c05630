#include "View/Dialog/DialogNotices.h"

#include "View/Dialog/DialogPictures.h"
#include "engine/core/Actions.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Scale9Sprite.h"
#include "services/host/HostBridge.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/StringObject.h"
#include "player/UserData.h"

void postDialogNotice(const std::string& name, const std::string& text) {
    eng::NotificationCenter::getInstance().postNotification(name, eng::StringObject::create(text));
}

void showPaymentDeclined(eng::Node* dialog, eng::Node* button) {
    if (!dialog) return;
    // A bubble like a tip's, but it takes no touch: the player may press the
    // button again at once. It goes by itself.
    eng::LabelTTF* words = dialogLabel(dialogText("Common_PayDeclined"), 20, eng::Color3B(51, 51, 51));
    const eng::Size text = words->getContentSize();
    eng::Node* line = eng::Scale9Sprite::create("sbResources/Common/tips_righttop.png", eng::Rect(20, 20, 5, 5));
    if (line) {
        static_cast<eng::Scale9Sprite*>(line)->setPreferredSize(eng::Size(text.width + 30, text.height + 40));
    } else {
        line = eng::Node::create();
        line->setContentSize(eng::Size(text.width + 30, text.height + 40));
    }
    line->setAnchorPoint(eng::Vec2(0, 0));
    if (button && button->getParent())
        line->setPosition(dialog->convertToNodeSpace(button->getParent()->convertToWorldSpace(button->getPosition())));
    words->setPosition(line->getContentSize().width / 2, line->getContentSize().height / 2 + 6);
    line->addChild(words);
    line->setTag(PAYMENT_DECLINED_TAG);
    dialog->removeChildByTag(PAYMENT_DECLINED_TAG, true);
    dialog->addChild(line, 10);
    line->runAction(eng::Sequence::create(eng::DelayTime::create(PAYMENT_DECLINED_SECONDS), eng::RemoveSelf::create(),
                                          nullptr));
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
