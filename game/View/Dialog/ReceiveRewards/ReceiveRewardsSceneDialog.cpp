/*
 * Presents a granted gift on a panel taken from a scene file and tells the opener when the player
 * presses OK. Data arrives in two steps: while the scene file is read, onAssignMember stores the
 * panel and the prize's place, and afterwards initialize fills them with picture, texts and
 * buttons for one gift id. The order matters, because initialize draws on those two nodes. The
 * gift id then picks the picture, the amount line and the tip text. The award sound is preloaded
 * for as long as the dialog lives.
 */
#include "View/Dialog/ReceiveRewards/ReceiveRewardsSceneDialog.h"

#include "View/Dialog/DialogPictures.h"
#include "View/Dialog/ExtMenuItemImage.h"
#include "View/Dialog/Tips.h"
#include "app/AudioHelper.h"
#include "services/texts/LangFactory.h"
#include "app/texts/SceneFileFactory.h"
#include "engine/base/Log.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "player/UserData.h"
#include "app/SoundEffects.h"

namespace {
}

ReceiveRewardsSceneDialog* ReceiveRewardsSceneDialog::create() {
    return eng::createChecked<ReceiveRewardsSceneDialog>();
}

ReceiveRewardsSceneDialog* ReceiveRewardsSceneDialog::createFromSceneFile() {
    // The cast gives null when the factory hands back nothing or a root of another class, so a
    // caller has to check the result before it calls initialize.
    return dynamic_cast<ReceiveRewardsSceneDialog*>(SceneFileFactory::sharedSceneFileFactory()->createDialog(
        CLASS_NAME, ReceiveRewardsSceneLoader::loader(), SCENE_FILE));
}

ReceiveRewardsSceneDialog::ReceiveRewardsSceneDialog() { AudioHelper::preloadEffect(SoundEffects::MAP_AWARD); }

ReceiveRewardsSceneDialog::~ReceiveRewardsSceneDialog() {
    AudioHelper::unloadEffect(SoundEffects::MAP_AWARD);
}

eng::SEL_MenuHandler ReceiveRewardsSceneDialog::onResolveMenuSelector(eng::Ref*, const std::string&) { return nullptr; }
eng::SEL_MenuHandler ReceiveRewardsSceneDialog::onResolveControlSelector(eng::Ref*, const std::string&) {
    return nullptr;
}

// Takes the two nodes that initialize needs. A node meant for another target, a null node, an
// unknown name or a "bg" that is not a sprite is refused with false and leaves the members as they
// were.
bool ReceiveRewardsSceneDialog::onAssignMember(eng::Ref* target, const std::string& memberName, eng::Node* node) {
    if (target != this || !node) return false;
    if (memberName == "goodsPH") {
        goodsPH.reset(node);
        return true;
    }
    if (memberName == "bg") {
        auto* sprite = dynamic_cast<eng::Sprite*>(node);
        if (!sprite) {
            eng::log("ReceiveRewardsSceneDialog: member \"bg\" is not a sprite");
            return false;
        }
        bg.reset(sprite);
        return true;
    }
    return false;
}

void ReceiveRewardsSceneDialog::onNodeLoaded(eng::Node*, eng::NodeLoader*) {}

// Run this after the scene file has been read. The sound is played and the callback stored before
// the nodes are checked, so with "goodsPH" or "bg" missing the dialog logs it and stops without a
// title, a prize or an OK button.
void ReceiveRewardsSceneDialog::initialize(const std::string& giftId_, int count, eng::Ref* target,
                                           eng::SEL_CallFunc selector) {
    AudioHelper::playEffect(SoundEffects::MAP_AWARD, false);
    giftId = giftId_;
    callbackTarget = target;
    callbackSelector = selector;
    if (!goodsPH) eng::log("ReceiveRewardsSceneDialog: assertion failed: the scene file has no \"goodsPH\"");
    if (!bg) eng::log("ReceiveRewardsSceneDialog: assertion failed: the scene file has no \"bg\"");
    if (!goodsPH || !bg) return;

    eng::Sprite* prize = dialogPicture("sbResources/ReceiveRewardsDialog/" + giftId + ".png");
    if (giftId == UserData::ATOM) prize->setScale(1.5f);
    goodsPH->addChild(prize);

    const eng::Size b = bg->getContentSize();
    LangFactory* texts = LangFactory::sharedLangFactory();
    eng::LabelTTF* title = dialogLabel(texts->getTest("ReceiveRewardsSceneDialog_Title"), 32);
    // Places are fractions of the panel, so they follow its size: on a panel 527 high the title
    // sits at 481, on one of 1054 at 962.
    title->setPosition(b.width / 2, b.height * 481 / 527);
    bg->addChild(title);

    if (UserData::sharedUserData()->is_Full()) {
        eng::LabelTTF* notice = dialogLabel(
            texts->createTest("ReceiveRewardsSceneDialog_NoEnoughTTF", "#goods#", texts->getTest(giftId)), 18,
            eng::Color3B(255, 0, 0));
        notice->setPosition(b.width / 2, b.height * 150 / 372);
        bg->addChild(notice, 1, 1);
    }

    menu = eng::Menu::create();
    menu->setPosition(0, 0);
    if (ExtMenuItemImage* ok = ExtMenuItemImage::create(
            "sbResources/Common/orangeBtn.png", "sbResources/Common/orangeBtn.png", texts->getTest("Common_OkBtn"),
            32.0f, this, menu_selector(ReceiveRewardsSceneDialog::okBtnOnClick), true)) {
        ok->setPosition(b.width / 2, b.height * 70 / 527);
        menu->addChild(ok);
    }
    if (ExtMenuItemImage* tips =
            ExtMenuItemImage::create("sbResources/Common/tipsBtn.png", "sbResources/Common/tipsBtn_an.png", this,
                                     menu_selector(ReceiveRewardsSceneDialog::tipsBtnOnClick), false)) {
        tips->setPosition(b.width * 392 / 491, b.height * 155 / 527);
        menu->addChild(tips);
        tipsButton = tips;
    }
    // Order 2 puts the buttons above the amount line and the notice, which are added with order 1.
    bg->addChild(menu, 2);
    touchTarget = menu;

    eng::LabelTTF* line = dialogLabel(texts->createTest("getgift_" + giftId, "#num#", std::to_string(count)), 21,
                                      eng::Color3B(255, 42, 102));
    line->setPosition(b.width * 254 / 491, b.height * 157 / 527);
    bg->addChild(line, 1, 2);
}

void ReceiveRewardsSceneDialog::okBtnOnClick(eng::Ref*) {
    // The callback may drop the last other reference to this dialog, for instance by removing its
    // parent. The extra reference keeps the object valid until removeFromParentAndCleanup has
    // returned.
    retain();
    if (callbackTarget && callbackSelector) (callbackTarget->*callbackSelector)();
    removeFromParentAndCleanup(true);
    release();
}

void ReceiveRewardsSceneDialog::tipsBtnOnClick(eng::Ref* sender) {
    Tips* tip = Tips::create();
    // The tip is attached to the pressed button. A sender that is not a node, such as null, falls
    // back to the button remembered by initialize.
    tip->initialize(dynamic_cast<eng::Node*>(sender) ? dynamic_cast<eng::Node*>(sender) : tipsButton,
                    LangFactory::sharedLangFactory()->getTest("ReceiveRewardsSceneDialog_" + giftId + "_Tips"),
                    Tips::LEFT_TOP, 220);
    addChild(tip, 10);
}

ReceiveRewardsSceneLoader* ReceiveRewardsSceneLoader::loader() {
    auto* made = new ReceiveRewardsSceneLoader();
    made->autorelease();
    return made;
}

eng::Node* ReceiveRewardsSceneLoader::createNode(eng::Node*, eng::SceneReader*) {
    return ReceiveRewardsSceneDialog::create();
}
