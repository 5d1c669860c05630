/*
 * Builds a short full-screen notice out of up to three children (tint, words, picture) that fade
 * in and out together, and takes itself down afterwards. initWithItem starts the fades and, on the
 * panel itself, a delay of the same total length; that delay ends in panelOver, which dispatches
 * two events and then detaches the panel.
 */
#include "View/FindCore/FindThingSecurityMissPanel.h"
#include "View/Common/CalmScreen.h"

#include <cstdint>

#include "services/events/ComEventDispacher.h"
#include "services/texts/LangFactory.h"
#include "data/Item.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/widgets/LabelTTF.h"

namespace {
// Each half takes FADE_TIME, so a whole fade lasts 2 * 1.5 = 3 seconds. FadeTo starts from the
// present opacity, which is why the callers set the node to 0 first.
eng::ActionInterval* fadeInOut(std::uint8_t peak = 255) {
    return eng::Sequence::create(eng::FadeTo::create(FindThingSecurityMissPanel::FADE_TIME, peak),
                                 eng::FadeTo::create(FindThingSecurityMissPanel::FADE_TIME, 0), nullptr);
}
// The warning tints the screen rather than painting it over: the missed
// picture and the words must stand out, and the board may show through.
constexpr std::uint8_t WARNING_PEAK = 150;
const eng::Color4B WARNING_RED(200, 24, 24, 255);
}  // namespace

FindThingSecurityMissPanel* FindThingSecurityMissPanel::create(Item* missed) {
    auto* panel = new FindThingSecurityMissPanel();
    if (!panel->initWithItem(missed)) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool FindThingSecurityMissPanel::initWithItem(Item* missed) {
    if (!eng::Layer::init()) return false;
    eng::Size win = eng::Director::getInstance()->getWinSize();

    // A calm screen keeps the words and the picture without the red flash.
    if (!CalmScreen::on()) {
        eng::LayerColor* red = eng::LayerColor::create(WARNING_RED, win.width, win.height);
        red->setOpacity(0);
        addChild(red);
        red->runAction(fadeInOut(WARNING_PEAK));
    }

    const std::string slippedBy = LangFactory::sharedLangFactory()->getTest("misssecurity");
    if (eng::LabelTTF* text = eng::LabelTTF::create(slippedBy, "fonts/cartoon.ttf", 40)) {
        text->setColor(eng::Color3B::WHITE);
        text->setPosition(win.width / 2, win.height * 0.8f);
        text->setOpacity(0);
        addChild(text, 1);
        text->runAction(fadeInOut());
    }

    if (missed) {
        eng::Sprite* picture = eng::Sprite::create(missed->getFilePath());
        // An item without a positive size keeps the sprite's full texture instead of being cut to
        // an empty rectangle.
        if (picture && missed->width > 0 && missed->height > 0) {
            picture->setTextureRect(eng::Rect(0, 0, static_cast<float>(missed->width), static_cast<float>(missed->height)));
        }
        if (picture) {
            picture->setPosition(win.width / 2, win.height / 2);
            picture->setOpacity(0);
            addChild(picture, 2);
            picture->runAction(fadeInOut());
        }
    }
    // The delay matches the two fade halves, and it runs on the panel rather than on a child, so
    // the panel still closes when the words or the picture could not be created.
    runAction(eng::Sequence::create(eng::DelayTime::create(2 * FADE_TIME),
                                    eng::CallFunc::create(this, callfunc_selector(FindThingSecurityMissPanel::panelOver)),
                                    nullptr));
    return true;
}

void FindThingSecurityMissPanel::panelOver() {
    retain();  // the listeners may touch the screen; stay alive until we are done
    // Resume goes out before the miss. A condition may answer the miss by reporting the round
    // lost, and that report should find the clock already restarted, not be followed by a resume.
    ComEventDispacher::getInstance()->dispachEvent(EVENT_ROUND_RESUME);
    ComEventDispacher::getInstance()->dispachEvent(EVENT_SECURITY_MISS_CLOSED);
    removeFromParent();
    release();
}
