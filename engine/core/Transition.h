#pragma once
// Scene changes with an effect. A transition is itself a scene: it shows the
// outgoing scene and then the incoming one, and at the end replaces itself
// with the incoming scene (which does not enter a second time).

#include "engine/core/Geometry.h"
#include "engine/core/Scene.h"

namespace eng {

class LayerColor;

class TransitionScene : public Scene {
public:
    ~TransitionScene() override;
    bool initWithDuration(float duration, Scene* incoming);

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    Scene* getInScene() const { return in_; }
    Scene* getOutScene() const { return out_; }
    float getDuration() const { return duration_; }
    // Ends the transition: the incoming scene takes over.
    void finish();
    // Another scene replaces the transition before it finished: on exit the
    // incoming scene exits and is cleaned up too, instead of taking over.
    void abandon() { abandoned_ = true; }

protected:
    // Draw the incoming scene above the outgoing one?
    bool inSceneOnTop_ = true;
    Scene* in_ = nullptr;
    Scene* out_ = nullptr;
    float duration_ = 0;
    bool abandoned_ = false;
};

// Fades to a colour over the first half, then from it over the second.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);  // black
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

private:
    void hideOutShowIn();
    Color3B color_;
    LayerColor* layer_ = nullptr;  // a child of this scene
};

}  // namespace eng
