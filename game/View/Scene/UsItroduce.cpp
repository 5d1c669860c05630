/*
 * Puts up an opaque black page with a logo, a version line and numbered credit lines, and closes
 * it from the back button. Both init paths end in initUIView, which places everything by fractions
 * of winSize and passes its texts through addLine. While the page is on stage it claims touches
 * itself and forwards them by hand to backMenu. Closing drops the children first and then the
 * page.
 */
#include "View/Scene/UsItroduce.h"

#include "View/Dialog/ExtMenuItemImage.h"
#include "app/GameVersion.h"
#include "services/texts/LangFactory.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"

namespace {
// Light on the black page (well above 4.5 : 1), the heading in the title's yellow.
const eng::Color3B kVersionColour(230, 230, 230);
const eng::Color3B kHeadingColour(255, 220, 60);
const eng::Color3B kCreditColour(200, 200, 200);
// The text file may hold fewer credit lines (about_credits_1, _2, ...), not more.
constexpr int kMostCreditLines = 8;
}  // namespace

UsItroduce* UsItroduce::create() {
    return eng::createChecked<UsItroduce>();
}

UsItroduce::~UsItroduce() = default;

bool UsItroduce::init() { return initWithColor(eng::Color4B(0, 0, 0, 255)); }

bool UsItroduce::initWithColor(const eng::Color4B& color) {
    if (!eng::LayerColor::initWithColor(color)) return false;
    backMenu = nullptr;
    menuTracking = false;
    // initUIView computes its positions from winSize, so the size has to be stored before that
    // call.
    winSize = eng::Director::getInstance()->getWinSize();
    initUIView();
    return true;
}

void UsItroduce::initUIView() {
    if (ExtMenuItemImage* back = ExtMenuItemImage::create("sbResources/Common/back.png", "sbResources/Common/back_an.png",
                                                          this, menu_selector(UsItroduce::closeCallBack), false)) {
        const eng::Size b = back->getContentSize();
        back->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // The anchor is the centre, so half the button's size plus 15 leaves a 15 unit margin: a
        // button 60 wide is centred at x = 45 and starts at x = 15.
        back->setPosition(b.width * 0.5f + 15, winSize.height - b.height * 0.5f - 15);
        backMenu = eng::Menu::create(back);
        backMenu->setPosition(0, 0);
        addChild(backMenu, 3);
    }
    // The logo in the upper part, the version and the credits below it.
    logoSprite = eng::Sprite::create("logo/workroomLogo.png");
    if (logoSprite) {
        logoSprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        logoSprite->setPosition(winSize.width * 0.5f, winSize.height * 0.78f);
        addChild(logoSprite);
    }
    LangFactory* texts = LangFactory::sharedLangFactory();
    addLine(texts->createTest("about_version", "#version#", kGameVersion), 22, kVersionColour, winSize.height * 0.6f);
    addLine(texts->createTest("about_credits_title"), 20, kHeadingColour, winSize.height * 0.47f);
    float y = winSize.height * 0.39f;
    for (int n = 1; n <= kMostCreditLines; ++n) {
        const std::string line = texts->createTest("about_credits_" + std::to_string(n));
        // The first empty text ends the list, so the credit keys must be numbered without a gap:
        // an empty third line hides the fourth as well.
        if (line.empty()) break;
        addLine(line, 16, kCreditColour, y);
        y -= winSize.height * 0.07f;
    }
}

void UsItroduce::addLine(const std::string& text, float fontSize, const eng::Color3B& colour, float y) {
    if (text.empty()) return;
    if (eng::LabelTTF* label = eng::LabelTTF::create(text, "fonts/cartoon.ttf", fontSize)) {
        label->setColor(colour);
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        label->setPosition(winSize.width * 0.5f, y);
        addChild(label, 2);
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
    // The menu is asked directly, and menuTracking remembers whether it took the touch; later
    // events reach it only then. The touch is claimed either way, and the null test covers a back
    // button that could not be created.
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
    // This can run from within the menu's own touch handling. The extra reference keeps the page
    // alive through its removal, and autorelease gives it back later, so callers still on the
    // stack can finish with the object.
    retain();
    removeAllChildren();
    backMenu = nullptr;
    logoSprite = nullptr;
    removeFromParentAndCleanup(true);
    autorelease();
}
