/*
 * Builds the item panel and handles its rope and buttons. init fills the two item keys that
 * initialize then turns into buttons, so it has to run first. A touch on the rope goes through
 * sanjiaoMenuClick, which moves the panel and calls runactionShenZi; that locks the rope until
 * hiddenSprite unlocks it. A button's tag, 0 or 1, ties it to its key, and menuItemOnClick pulls
 * the rope itself when the item is owned.
 */
#include "View/Dialog/SpecitalItemComponent.h"

#include "View/Dialog/DialogPictures.h"
#include "View/Dialog/ExtMenuItemImage.h"
#include "app/AudioHelper.h"
#include "services/events/ComEventDispacher.h"
#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/widgets/Animation.h"
#include "engine/widgets/LabelTTF.h"
#include "engine/widgets/Menu.h"
#include "player/UserData.h"
#include "app/SoundEffects.h"

namespace {

const std::string FOLDER = "sbResources/SpecitalItemComponent/";
constexpr int ROPE_FRAMES = 8;
constexpr float ROPE_FRAME_SECONDS = 0.1f;

// The zero is part of the pattern, so only one-digit numbers fit: 3 gives shengzi_03.png, and
// ROPE_FRAMES stays within that at 8.
std::string ropeFrame(int i) { return FOLDER + "shengzi_0" + std::to_string(i) + ".png"; }

// The rope's pull: sheet frames when a sheet has them, else the picture files.
eng::Animation* ropeAnimation() {
    eng::Animation* animation = eng::Animation::create();
    for (int i = 1; i <= ROPE_FRAMES; ++i) {
        if (!animation->addSpriteFrameWithName(ropeFrame(i))) animation->addSpriteFrameWithFileName(ropeFrame(i));
    }
    animation->setDelayPerUnit(ROPE_FRAME_SECONDS);
    animation->setRestoreOriginalFrame(true);
    return animation;
}

}  // namespace

SpecitalItemComponent* SpecitalItemComponent::create() {
    return eng::createChecked<SpecitalItemComponent>();
}

SpecitalItemComponent::SpecitalItemComponent() = default;
SpecitalItemComponent::~SpecitalItemComponent() = default;

bool SpecitalItemComponent::init() {
    if (!BaseComponent::init()) return false;
    itemKeys[0] = UserData::ATOM;
    itemKeys[1] = UserData::LEIFENG;
    // Registered while on stage (the dispatcher holds what it calls).
    setTouchEnabled(true);
    return true;
}

void SpecitalItemComponent::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, TOUCH_PRIORITY, true);
}

void SpecitalItemComponent::initialize(eng::Ref* target, ItemCallback selector) {
    callbackTarget = target;
    callbackSelector = selector;
    winSize = eng::Director::getInstance()->getWinSize();
    const float W = winSize.width;
    const float H = winSize.height;

    panel = dialogPicture(FOLDER + "bg.png");
    const eng::Size p = panel->getContentSize();
    // Anchored at its top left corner, so every y given to the panel is that of its top edge. A
    // panel 273 high starts with its top 231 above the screen and its lowest 42 in view.
    panel->setAnchorPoint(eng::Vec2(0, 1));
    // Raised: only the lower part shows at the top of the screen.
    panel->setPosition(10, p.height * 231 / 273 + H);

    itemMenu = eng::Menu::create();
    for (int i = 0; i < 2; ++i) {
        const std::string picture = FOLDER + itemKeys[i] + ".png";
        ExtMenuItemImage* item = ExtMenuItemImage::create(
            picture, picture, this, menu_selector(SpecitalItemComponent::menuItemOnClick), false);
        if (!item) continue;
        item->setTag(i);
        item->setPosition(p.width / 2 - W * 5 / 800, p.height * (i == 0 ? 110.0f : 225.0f) / 325);
        add_Number(item);
        itemMenu->addChild(item);
    }

    rope = dialogPicture(ropeFrame(1));
    rope->setAnchorPoint(eng::Vec2(0.5f, 1));
    // The rope moves with the panel. Its top is fixed 16/273 of the panel's height above the lower
    // edge, inside the 42/273 that stays in view while the panel is raised.
    rope->setPosition(p.width * 75 / 144, p.height * 16 / 273);
    panel->addChild(rope);

    itemMenu->setPosition(0, 0);
    panel->addChild(itemMenu);
    touchTarget = itemMenu;
    addChild(panel);
    setContentSize(p);
}

void SpecitalItemComponent::add_Number(eng::Node* item) {
    if (!item) return;
    // Called again after an item is used, so the old badge goes first; otherwise badges would pile
    // up under one tag.
    item->removeChildByTag(BADGE_TAG, true);
    const int count = UserData::sharedUserData()->getAttrValue(itemKeys[item->getTag() == 1 ? 1 : 0]);
    eng::Sprite* badge = dialogPicture(FOLDER + "haveToolBg" + (count < 1 ? "_none" : "") + ".png");
    const eng::Size b = badge->getContentSize();
    if (eng::LabelTTF* number = eng::LabelTTF::create(std::to_string(count), "fonts/cartoon.ttf", 21)) {
        number->setPosition(b.width / 2, b.height / 2);
        badge->addChild(number);
    }
    badge->setPosition(20, item->getContentSize().height - 20);
    item->addChild(badge, 1, BADGE_TAG);
}

bool SpecitalItemComponent::touchBegan(eng::Touch* touch) {
    if (!rope) return false;
    const eng::Vec2 local = rope->convertTouchToNodeSpace(touch);
    const eng::Size size = rope->getContentSize();
    if (!eng::Rect(0, 0, size.width, size.height).containsPoint(local)) return false;
    // The pull starts on touch down, not on release. The touch is claimed even while the rope is
    // locked, when sanjiaoMenuClick only logs.
    sanjiaoMenuClick(nullptr);
    return true;
}

void SpecitalItemComponent::sanjiaoMenuClick(eng::Ref*) {
    if (!canTouchRope) {
        eng::log("iscanTouchShenZi,false");
        return;
    }
    if (!panel) return;
    const float H = winSize.height;
    const float ph = panel->getContentSize().height;
    panel->stopAllActions();
    if (opened) {
        panel->runAction(eng::Sequence::create(eng::MoveTo::create(0.1f, eng::Vec2(10, ph * 423 / 273)),
                                               eng::MoveTo::create(0.2f, eng::Vec2(10, ph * 231 / 273 + H)), nullptr));
        opened = false;
    } else {
        // Coming down, the panel first stops 25/273 of its height below the screen's top edge,
        // then springs to 35/273. With a screen 480 high and a panel 273 high, its top goes to 455
        // and settles at 445.
        panel->runAction(eng::Sequence::create(
            eng::MoveTo::create(0.25f, eng::Vec2(10, H - ph * 25 / 273)),
            eng::EaseElasticOut::create(eng::MoveTo::create(0.1f, eng::Vec2(10, H - ph * 35 / 273))), nullptr));
        opened = true;
    }
    runactionShenZi(rope);
}

void SpecitalItemComponent::runactionShenZi(eng::Node*) {
    AudioHelper::playEffect(SoundEffects::DIALOG_OPEN, false);
    // Stays false for 8 * 0.1 = 0.8 seconds, longer than the 0.3 or 0.35 seconds the panel moves.
    canTouchRope = false;
    if (!rope) return;
    rope->stopAllActions();
    // The pull is refused for the whole length of the animation, even when
    // some of its pictures are missing.
    rope->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::Animate::create(ropeAnimation()),
                           eng::DelayTime::create(ROPE_FRAMES * ROPE_FRAME_SECONDS), nullptr),
        eng::CallFuncN::create(this, callfuncN_selector(SpecitalItemComponent::hiddenSprite)), nullptr));
}

// Ends the sequence started by runactionShenZi. It hides nothing; it only lets the rope be pulled
// again.
void SpecitalItemComponent::hiddenSprite(eng::Node*) { canTouchRope = true; }

void SpecitalItemComponent::menuItemOnClick(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::Node*>(sender);
    if (!item) return;
    const std::string& key = itemKeys[item->getTag() == 1 ? 1 : 0];
    UserData* user = UserData::sharedUserData();
    if (user->getAttrValue(key) > 0) {
        sanjiaoMenuClick(nullptr);
        if (key == UserData::ATOM) {
            UserData::is_atom = true;
            ComEventDispacher::getInstance()->dispachEvent(EVENT_ATOM_CHOSEN);
        } else {
            ComEventDispacher::getInstance()->dispachEvent(EVENT_LEIFENG_CHOSEN);
        }
        // Taken off only after the event has been sent, and before add_Number, which reads the
        // stored count for the new badge.
        user->addAttrValue(key, -1);
        add_Number(item);
        return;
    }
    // None owned: the round explains the item instead.
    bool isLeiFeng = key != UserData::ATOM;
    // isLeiFeng is a local variable, so the callback may use the pointer only during the call. No
    // count changes here.
    if (callbackTarget && callbackSelector) (callbackTarget->*callbackSelector)(item, &isLeiFeng);
}
