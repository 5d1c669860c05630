/*
 * Runs two scenes side by side while one replaces the other, acting as the running scene itself.
 * On entering it tells the outgoing scene that its exit has begun and enters the incoming one; on
 * exiting it completes both halves. The fade drives this with a coloured layer whose action
 * sequence swaps the scenes at the midpoint and calls finish at the end, which hands the incoming
 * scene to the Director. Touch dispatch is off from enter to exit.
 */
#include "engine/core/Transition.h"

#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/TouchDispatcher.h"

namespace eng {

TransitionScene::~TransitionScene() {
    // Either may be null: a failed init retains neither, and there is no outgoing scene when
    // nothing was running.
    if (in_) in_->release();
    if (out_) out_->release();
}

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
    if (!incoming || !Scene::init()) return false;
    Scene* current = Director::getInstance()->getRunningScene();
    if (incoming == current) {
        log("transition: the incoming scene is already running");
        return false;
    }
    // Negative durations become 0.
    duration_ = duration > 0 ? duration : 0;
    incoming->retain();
    in_ = incoming;
    if (current) {
        current->retain();
        out_ = current;
    }
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // No touches while scenes change hands.
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(false);
    if (out_) out_->onExitTransitionDidStart();
    in_->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(true);
    if (out_) out_->onExit();
    // The incoming scene was already entered by onEnter, so when abandoned it needs the full exit
    // pair to balance that.
    if (abandoned_) {
        in_->onExitTransitionDidStart();
        in_->onExit();
    } else {
        in_->onEnterTransitionDidFinish();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (out_) out_->cleanup();
    // In the normal case the incoming scene goes on running and must keep its actions and state.
    if (abandoned_) in_->cleanup();
}

void TransitionScene::finish() {
    // Sets the final visibility itself, so ending a fade before its midpoint does not leave the
    // incoming scene hidden.
    in_->setVisible(true);
    if (out_) out_->setVisible(false);
    Director::getInstance()->replaceScene(in_);
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (inSceneOnTop_) {
        if (out_) out_->visit(renderer, parentToWorld);
        in_->visit(renderer, parentToWorld);
    } else {
        in_->visit(renderer, parentToWorld);
        if (out_) out_->visit(renderer, parentToWorld);
    }
    // The transition's own children come last, which puts the fade layer over both scenes.
    Scene::visit(renderer, parentToWorld);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new TransitionFade();
    if (!t->initWithDuration(duration, scene, color)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    color_ = color;
    return true;
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    in_->setVisible(false);
    layer_ = LayerColor::create(Color4B(color_, 0));
    addChild(layer_, 2);
    // With a duration of 1, the layer covers the screen by 0.5, the scenes swap behind it, and it
    // clears until finish is called at 1.
    float half = duration_ / 2;
    auto* self = this;
    layer_->runAction(Sequence::create(FadeIn::create(half), CallFunc::create([self] { self->hideOutShowIn(); }),
                                       FadeOut::create(half), CallFunc::create([self] { self->finish(); }), nullptr));
}

void TransitionFade::hideOutShowIn() {
    in_->setVisible(true);
    if (out_) out_->setVisible(false);
}

void TransitionFade::onExit() {
    TransitionScene::onExit();
    // The layer is null if the fade never entered. Clearing the pointer keeps a repeated exit from
    // removing it twice.
    if (layer_) {
        removeChild(layer_, true);
        layer_ = nullptr;
    }
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    TransitionScene::visit(renderer, parentToWorld);
}

}  // namespace eng
