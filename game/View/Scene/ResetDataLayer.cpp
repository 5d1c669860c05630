/*
 * Covers the start menu with a dark sheet, a warning picture and two buttons. Both buttons end in
 * cancel, which tells the parent through ResetDataHost and removes the page; ok wipes the data
 * before it goes there.
 */
#include "View/Scene/ResetDataLayer.h"

#include "View/Dialog/ExtMenuItemImage.h"
#include "View/Map/MapBackGroundLayer.h"
#include "services/host/BiTexts.h"
#include "services/host/HostBridge.h"
#include "services/texts/LangFactory.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "engine/widgets/Menu.h"
#include "player/UserData.h"

ResetDataLayer* ResetDataLayer::create() {
    return eng::createChecked<ResetDataLayer>();
}

ResetDataLayer::~ResetDataLayer() { eng::TextureCache::getInstance().removeTextureForKey("warning.png"); }

// Alpha 218 of 255 is about 85 percent, so the menu still shows faintly through.
bool ResetDataLayer::init() { return initWithColor(eng::Color4B(0, 0, 0, 218)); }

bool ResetDataLayer::initWithColor(const eng::Color4B& color) {
    if (!eng::LayerColor::initWithColor(color)) return false;
    winSize = eng::Director::getInstance()->getWinSize();
    if (eng::Sprite* warning = eng::Sprite::create("warning.png")) {
        warning->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        warning->setPosition(winSize.width * 0.5f, winSize.height * 0.6f);
        addChild(warning);
    }
    LangFactory* texts = LangFactory::sharedLangFactory();
    eng::Menu* menu = eng::Menu::create();
    if (ExtMenuItemImage* confirm = ExtMenuItemImage::create(
            "sbResources/Common/orangeBtn.png", "sbResources/Common/orangeBtn.png", texts->createTest("btn_reset"), 30,
            this, menu_selector(ResetDataLayer::ok), true)) {
        confirm->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // The buttons sit an eighth of the width either side of the middle: at 300 and 500 in an
        // 800 wide window.
        confirm->setPosition(winSize.width * 0.375f, winSize.height * 0.2f);
        menu->addChild(confirm);
    }
    if (ExtMenuItemImage* back = ExtMenuItemImage::create(
            "sbResources/Common/greenBtn.png", "sbResources/Common/greenBtn.png", texts->createTest("Common_CancelBtn"),
            32, this, menu_selector(ResetDataLayer::cancel), true)) {
        back->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        back->setPosition(winSize.width * 0.625f, winSize.height * 0.2f);
        menu->addChild(back);
    }
    menu->setPosition(0, 0);
    addChild(menu);
    return true;
}

void ResetDataLayer::cancel(eng::Ref*) {
    // Called from this page's own button: stay alive until the call is over.
    retain();
    // Must come before the removal, because the host is found through the parent link. A parent
    // that is not a ResetDataHost is simply not told.
    if (auto* host = dynamic_cast<ResetDataHost*>(getParent())) host->resetPageClosed();
    removeFromParentAndCleanup(true);
    autorelease();
}

void ResetDataLayer::ok(eng::Ref* sender) {
    sendBiData(BiTexts::doDelete());
    UserData::sharedUserData()->resetdata();
    // The data is erased first, so the host already sees the fresh state when it shows its parts
    // again. After this call the page is off the tree but still alive through autorelease, and the
    // remaining call is static and uses no member.
    cancel(sender);
    MapBackGroundLayer::resetMapScale();
}
