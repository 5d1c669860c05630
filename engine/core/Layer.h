#pragma once
// A full-screen node that can take touches, the back/menu keys and
// accelerometer samples. Registration follows the stage: a layer with touches
// enabled registers when it enters and unregisters when it exits.

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/TouchDispatcher.h"

namespace eng {

class Layer : public Node, public TouchDelegate, public KeypadDelegate, public AccelerometerDelegate {
public:
    static Layer* create();
    Layer();
    bool init() override;

    void onEnter() override;
    void onExit() override;

    // Targeted touches at the layer's priority (default 0), swallowing or
    // not (default not). Override to register differently.
    virtual void registerWithTouchDispatcher();
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallows_; }

    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    virtual void setAccelerometerEnabled(bool enabled);
    bool isAccelerometerEnabled() const { return accelerometerEnabled_; }
    void setAccelerometerInterval(double seconds);

    void didAccelerate(const Acceleration&) override {}

private:
    void unregisterTouches();
    bool touchEnabled_ = false;
    bool touchRegistered_ = false;
    int touchPriority_ = 0;
    bool swallows_ = false;
    bool keypadEnabled_ = false;
    bool accelerometerEnabled_ = false;
};

// A layer filled with one colour (with opacity).
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);  // full design size
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color);
    bool init() override;

    void changeWidth(float w);
    void changeHeight(float h);
    void changeWidthAndHeight(float w, float h);
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

private:
    BlendFunc blend_;
};

}  // namespace eng
