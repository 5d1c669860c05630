/*
 * Dims the screen behind a modal dialog and routes one finger at a time to the menus and
 * components in touchContainer. touchBegan offers the touch to the tagged children and remembers
 * by index the one that claims it; moves and the end then go to that child through
 * eachTouchLayerChaild. dialogGate picks the finger to follow, and both the gate and the claim are
 * reset when the dialog enters or leaves the stage.
 */
#include "View/Dialog/ExtBaseModeDialog.h"

#include "View/Dialog/BaseModeDialog.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"

ExtBaseModeDialog* ExtBaseModeDialog::create() {
    return eng::createChecked<ExtBaseModeDialog>();
}

ExtBaseModeDialog::ExtBaseModeDialog() = default;
ExtBaseModeDialog::~ExtBaseModeDialog() = default;

bool ExtBaseModeDialog::init() { return initWithColor(eng::Color4B(0, 0, 0, 150)); }

bool ExtBaseModeDialog::initWithColor(const eng::Color4B& color) {
    // The base layer is made fully transparent; the dimming comes from the shade added below.
    if (!BaseComponent::initWithColor(eng::Color4B(0, 0, 0, 0))) return false;
    touchContainer.reset(eng::Layer::create());
    touchContainer->setPosition(0, 0);
    childClaimed = false;
    setTouchEnabled(true);

    // The shade is larger than the window so that the entrance's elastic
    // overshoot never shows an undimmed edge.
    eng::LayerColor* shade =
        eng::LayerColor::create(color, winSize.width * 1.5f, winSize.height * 1.5f);
    // A layer ignores its anchor by default. With the anchor honoured, the shade centres on the
    // window and reaches a quarter of the window's size past each edge.
    shade->ignoreAnchorPointForPosition(false);
    shade->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    shade->setPosition(winSize.width / 2, winSize.height / 2);
    shade->setOpacity(0);
    addChild(shade, 0, BaseModeDialog::SHADE_TAG);
    shade->runAction(eng::FadeTo::create(0.5f, 100));
    return true;
}

void ExtBaseModeDialog::onEnter() {
    BaseComponent::onEnter();
    dialogGate.reset();
    childClaimed = false;
}

void ExtBaseModeDialog::onExit() {
    dialogGate.reset();
    childClaimed = false;
    BaseComponent::onExit();
}
void ExtBaseModeDialog::onExitTransitionDidStart() { BaseComponent::onExitTransitionDidStart(); }

void ExtBaseModeDialog::registerWithTouchDispatcher() {
    registeredPriority = BaseModeDialog::takeTouchPriority();
    // Swallowing is on, and touchBegan returns true on every path, so touches do not reach the
    // delegates behind the dialog.
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, registeredPriority, true);
}

bool ExtBaseModeDialog::getIsMenuTypeByNode(eng::Node* node) { return node && node->getTag() == MENU_TYPE_TAG; }
bool ExtBaseModeDialog::getIsLayerTypeByNode(eng::Node* node) { return node && node->getTag() == LAYER_TYPE_TAG; }

bool ExtBaseModeDialog::touchBegan(eng::Touch* touch) {
    // A second finger is swallowed here without disturbing the claim made for the first.
    if (!dialogGate.take(touch)) return true;
    childClaimed = false;
    if (!touchContainer) return true;
    // Topmost (last added) first: what lies on top gets the first chance.
    const auto& children = touchContainer->getChildren();
    for (int i = static_cast<int>(children.size()) - 1; i >= 0; --i) {
        eng::Node* child = children[static_cast<std::size_t>(i)];
        if (!getIsMenuTypeByNode(child) && !getIsLayerTypeByNode(child)) continue;
        auto* handler = dynamic_cast<eng::TouchDelegate*>(child);
        if (!handler) continue;
        childClaimed = handler->touchBegan(touch);
        if (childClaimed) {
            claimedChildIndex = i;
            break;
        }
    }
    return true;
}

void ExtBaseModeDialog::eachTouchLayerChaild(eng::Touch* touch, int phase) {
    if (!childClaimed || !touchContainer) return;
    const auto& children = touchContainer->getChildren();
    // The container may have changed since the press, so the index, the tag and the interface are
    // tested again before use.
    if (claimedChildIndex < 0 || claimedChildIndex >= static_cast<int>(children.size())) return;
    eng::Node* child = children[static_cast<std::size_t>(claimedChildIndex)];
    if (!getIsMenuTypeByNode(child) && !getIsLayerTypeByNode(child)) return;
    auto* handler = dynamic_cast<eng::TouchDelegate*>(child);
    if (!handler) return;
    if (phase == 0) {
        handler->touchMoved(touch);
    } else {
        handler->touchEnded(touch);
    }
}

void ExtBaseModeDialog::touchMoved(eng::Touch* touch) {
    if (dialogGate.follows(touch)) eachTouchLayerChaild(touch, 0);
}

void ExtBaseModeDialog::touchEnded(eng::Touch* touch) {
    // The gate is freed before the child hears of the lift; lifts of other fingers stop here.
    if (!dialogGate.release(touch)) return;
    eachTouchLayerChaild(touch, 1);
    childClaimed = false;
}

void ExtBaseModeDialog::touchCancelled(eng::Touch* touch) { touchEnded(touch); }
