/*
 * Ties a node's touch, key and accelerometer registration to its time on stage, and adds a variant
 * that fills its area with one colour. The setters record what is wanted and touch the dispatchers
 * only while the layer is running; onEnter and onExit do the registering and unregistering
 * otherwise. LayerColor keeps its colour and alpha in the node's own colour and opacity, which
 * draw() reads back after the parents' share is applied.
 */
#include "engine/core/Layer.h"

#include "engine/core/Director.h"
#include "engine/core/Renderer.h"

namespace eng {

Layer* Layer::create() {
    return eng::createChecked<Layer>();
}

Layer::Layer() {
    // With the anchor ignored for placement, the position sets the lower left corner, while
    // scaling and rotation still turn about the centre anchor.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

// Priority and swallowing are handed over at registration, so a later change to either has to
// register again.
void Layer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority_, swallows_);
}

void Layer::unregisterTouches() { Director::getInstance()->getTouchDispatcher()->removeDelegate(this); }

void Layer::onEnter() {
    Director* d = Director::getInstance();
    // Registers before Node::onEnter() lets the children enter, so this layer is registered ahead
    // of the layers inside it.
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) d->getKeypadDispatcher()->addDelegate(this);
    if (accelerometerEnabled_) d->getAccelerometer()->addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    Director* d = Director::getInstance();
    if (touchEnabled_) unregisterTouches();
    if (keypadEnabled_) d->getKeypadDispatcher()->removeDelegate(this);
    if (accelerometerEnabled_) d->getAccelerometer()->removeDelegate(this);
    Node::onExit();
}

void Layer::setTouchEnabled(bool enabled) {
    // Returning on an unchanged value keeps a running layer from registering twice.
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    // Off stage the flag alone is enough: onEnter() reads it.
    if (!isRunning()) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        unregisterTouches();
    }
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    if (touchEnabled_ && isRunning()) {
        unregisterTouches();
        // Goes through the virtual method, so a subclass that registers differently keeps its own
        // way.
        registerWithTouchDispatcher();
    }
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallows_ == swallows) return;
    swallows_ = swallows;
    if (touchEnabled_ && isRunning()) {
        unregisterTouches();
        registerWithTouchDispatcher();
    }
}

void Layer::setKeypadEnabled(bool enabled) {
    // Works as setTouchEnabled() does. A change made from inside a key handler takes effect once
    // that key has gone round.
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    KeypadDispatcher* k = Director::getInstance()->getKeypadDispatcher();
    if (enabled) {
        k->addDelegate(this);
    } else {
        k->removeDelegate(this);
    }
}

void Layer::setAccelerometerEnabled(bool enabled) {
    if (accelerometerEnabled_ == enabled) return;
    accelerometerEnabled_ = enabled;
    if (!isRunning()) return;
    Accelerometer* a = Director::getInstance()->getAccelerometer();
    if (enabled) {
        a->addDelegate(this);
    } else {
        a->removeDelegate(this);
    }
}

// The interval belongs to the one shared accelerometer, so the last layer to set it decides for
// all.
void Layer::setAccelerometerInterval(double seconds) { Director::getInstance()->getAccelerometer()->setInterval(seconds); }

// ---- LayerColor -------------------------------------------------------------

LayerColor* LayerColor::create() {
    return eng::createChecked<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size s = Director::getInstance()->getWinSize();
    return create(color, s.width, s.height);
}

// Calls initWithColor() directly, not init(). A failed layer is deleted by hand because it has not
// yet been given to autorelease.
LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* l = new LayerColor();
    if (!l->initWithColor(color, width, height)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

// Fully transparent until a colour and opacity are set, so draw() skips it.
bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    Size s = Director::getInstance()->getWinSize();
    return initWithColor(color, s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    setColor(Color3B(color.r, color.g, color.b));
    // The alpha becomes the node's opacity, so setOpacity() later replaces it rather than
    // multiplying it.
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float w) { setContentSize(Size(w, getContentSize().height)); }
void LayerColor::changeHeight(float h) { setContentSize(Size(getContentSize().width, h)); }
void LayerColor::changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

void LayerColor::draw(Renderer& renderer, const AffineTransform& toWorld) {
    std::uint8_t alpha = getDisplayedOpacity();
    // Zero opacity draws nothing, whatever the blend function.
    if (alpha == 0) return;
    const Size& s = getContentSize();
    // The rect starts at the layer's own origin; toWorld carries position, scale and rotation.
    renderer.drawSolidRect(Rect(0, 0, s.width, s.height), toWorld, Color4B(getDisplayedColor(), alpha), blend_);
}

}  // namespace eng
