#include "View/Scene/UsItroduce.h"

#include "View/Dialog/ExtMenuItemImage.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/Menu.h"

UsItroduce* UsItroduce::create() {
    return eng::createChecked<UsItroduce>();
}

UsItroduce::~UsItroduce() = default;

bool UsItroduce::init() { return initWithColor(eng::Color4B(0, 0, 0, 255)); }

bool UsItroduce::initWithColor(const eng::Color4B& color) {
    if (!eng::LayerColor::initWithColor(color)) return false;
    backMenu = nullptr;
    menuTracking = false;
    winSize = eng::Director::getInstance()->getWinSize();
    initUIView();
    return true;
}

void UsItroduce::initUIView() {
    if (ExtMenuItemImage* back = ExtMenuItemImage::create("sbResources/Common/back.png", "sbResources/Common/back_an.png",
                                                          this, menu_selector(UsItroduce::closeCallBack), false)) {
        const eng::Size b = back->getContentSize();
        back->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        back->setPosition(b.width * 0.5f + 15, winSize.height - b.height * 0.5f - 15);
        backMenu = eng::Menu::create(back);
        backMenu->setPosition(0, 0);
        addChild(backMenu, 3);
    }
    logoSprite = eng::Sprite::create("logo/workroomLogo.png");
    if (logoSprite) {
        logoSprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        logoSprite->setPosition(winSize.width * 0.5f, winSize.height * 0.5f);
        addChild(logoSprite);
    }
}

void UsItroduce::onEnter() {
    eng::LayerColor::onEnter();
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, TOUCH_PRIORITY, true);
}

void UsItroduce::onExit() {
    eng::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    eng::LayerColor::onExit();
}

bool UsItroduce::touchBegan(eng::Touch* touch) {
    menuTracking = backMenu && backMenu->touchBegan(touch);
    return true;
}

void UsItroduce::touchMoved(eng::Touch* touch) {
    if (menuTracking) backMenu->touchMoved(touch);
}

void UsItroduce::touchEnded(eng::Touch* touch) {
    if (menuTracking) backMenu->touchEnded(touch);
    menuTracking = false;
}

void UsItroduce::touchCancelled(eng::Touch* touch) { touchEnded(touch); }

// The start menu's items stayed visible under this page: nothing to restore.
void UsItroduce::closeCallBack(eng::Ref*) {
    retain();
    removeAllChildren();
    backMenu = nullptr;
    logoSprite = nullptr;
    removeFromParentAndCleanup(true);
    autorelease();
}
