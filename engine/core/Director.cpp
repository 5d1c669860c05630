/*
 * Holds the running scene and drives it frame by frame, and turns window pixels into design points
 * for the touch and wheel handlers. The backend's calls to mainLoop advance timers and actions,
 * then swap in a pending scene, then draw, then drain the autorelease pool. Scene requests and
 * input calls only change state or notify handlers between those steps. The scale and offsets from
 * updateViewport are shared by drawing and input, so both must follow each size change. Scenes and
 * touches are reference counted by hand: what running_, next_ and activeTouches_ hold is released
 * here.
 */
#include "engine/core/Director.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/ActionManager.h"
#include "engine/core/AsyncImageLoader.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/core/Transition.h"

namespace eng {

Director* Director::getInstance() {
    // Never destroyed: nodes still alive at exit may call back into it.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), actions_(std::make_unique<ActionManager>()),
      touches_(std::make_unique<TouchDispatcher>()) {
    // Actions advance through the scheduler's update, so skipping that one call in mainLoop pauses
    // both timers and actions.
    scheduler_->setActionManager(actions_.get());
    updateViewport();
}

void Director::setDesignResolutionSize(float width, float height) {
    // A zero size would end up as a divisor in updateViewport; the previous size stays in force.
    if (width <= 0 || height <= 0) return;
    designSize_ = Size(width, height);
    updateViewport();
}

void Director::setFrameSize(int width, int height) {
    // A zero frame would make scale_ 0, and convertToGL divides by it.
    if (width <= 0 || height <= 0) return;
    frameW_ = width;
    frameH_ = height;
    updateViewport();
}

// Fits the design area by the tighter axis and centres it. An 800x480 design in a 1600x900 window
// gives min(2, 1.875) = 1.875, so the picture is 1500x900 with offsetX_ 50 and offsetY_ 0.
void Director::updateViewport() {
    scale_ = std::min(static_cast<float>(frameW_) / designSize_.width, static_cast<float>(frameH_) / designSize_.height);
    float w = designSize_.width * scale_;
    float h = designSize_.height * scale_;
    offsetX_ = (static_cast<float>(frameW_) - w) / 2;
    offsetY_ = (static_cast<float>(frameH_) - h) / 2;
    if (renderer_) {
        // Only the renderer gets whole pixels; scale_ and the offsets stay fractional so that
        // touch conversion does not pick up the rounding.
        PixelRect viewport{static_cast<int>(std::lround(offsetX_)), static_cast<int>(std::lround(offsetY_)),
                           static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
        renderer_->setScreen(frameW_, frameH_, viewport, designSize_);
    }
}

// The renderer is borrowed and may be null, which sets the texture limit to 0. The viewport is
// sent again because a new renderer has not been given the current sizes.
void Director::setRenderer(Renderer* renderer) {
    renderer_ = renderer;
    maxTextureSide_.store(renderer ? renderer->maxTextureSize() : 0);
    updateViewport();
}

// Removes the bar, undoes the scale and flips y. With scale 1.875 and offsetX_ 50, pixel (800,
// 450) becomes design point (400, 240).
Vec2 Director::convertToGL(const Vec2& viewPoint) const {
    return Vec2((viewPoint.x - offsetX_) / scale_, designSize_.height - (viewPoint.y - offsetY_) / scale_);
}

Vec2 Director::convertToUI(const Vec2& designPoint) const {
    return Vec2(designPoint.x * scale_ + offsetX_, (designSize_.height - designPoint.y) * scale_ + offsetY_);
}

bool Director::isInDesignArea(const Vec2& viewPoint) const {
    // The left and top edges count as inside, the right and bottom ones do not: with offsetX_ 50
    // and width 1500, x = 50 is in and x = 1550 is out.
    float w = designSize_.width * scale_;
    float h = designSize_.height * scale_;
    return viewPoint.x >= offsetX_ && viewPoint.x < offsetX_ + w && viewPoint.y >= offsetY_ &&
           viewPoint.y < offsetY_ + h;
}

// ---- scenes -----------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("director: runWithScene with no scene ignored");
        return;
    }
    // Only the first scene starts at once; later ones wait for the end of the frame.
    if (running_) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    // Set before onEnter, so a scene that asks for a replacement while entering gets it queued
    // instead of started inside its own entry.
    running_ = scene;
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("director: replaceScene with no scene ignored");
        return;
    }
    if (!running_) {
        runWithScene(scene);
        return;
    }
    if (scene == next_) return;
    if (scene == running_ && !next_) {
        log("director: replaceScene with the running scene ignored");
        return;
    }
    // Retained before the queued scene is released, since that release may drop the last other
    // reference to this one.
    scene->retain();
    if (next_) next_->release();  // asked twice in one frame: the last one wins
    next_ = scene;
}

void Director::setNextScene() {
    // The reference taken in replaceScene passes from next_ to running_ without another retain.
    // Clearing next_ first lets a request made by the exit or enter callbacks stay queued for the
    // next frame.
    Scene* incoming = next_;
    next_ = nullptr;
    Scene* outgoing = running_;
    auto* outgoingTransition = dynamic_cast<TransitionScene*>(outgoing);
    bool incomingIsTransition = dynamic_cast<TransitionScene*>(incoming) != nullptr;
    // The scene a finishing transition hands over has already entered.
    bool alreadyEntered = outgoingTransition && outgoingTransition->getInScene() == incoming;
    // A transition keeps the outgoing scene on stage until it finishes.
    if (outgoing && !incomingIsTransition) {
        // Replaced before it finished: the scene it was bringing in leaves
        // with it instead of lingering on stage with its handlers.
        if (outgoingTransition && !alreadyEntered) outgoingTransition->abandon();
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        outgoing->cleanup();
    }
    running_ = incoming;
    // Released even when a transition comes in: the transition then has to hold its own reference
    // to the outgoing scene.
    if (outgoing) outgoing->release();
    if (!alreadyEntered) {
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
}

// ---- loop -------------------------------------------------------------------

void Director::pause() { paused_ = true; }

void Director::resume() {
    // Without this check, a resume with no pause before it would cost a running game one frame's
    // delta.
    if (!paused_) return;
    paused_ = false;
    nextDeltaZero_ = true;
}

void Director::stopAnimation() { animating_ = false; }

void Director::startAnimation() {
    animating_ = true;
    nextDeltaZero_ = true;
}

void Director::end() { ending_ = true; }

void Director::mainLoop(double dt) {
    // Consumes the flag set by resume and startAnimation. A negative delta is also taken as 0, so
    // totalTime_ never runs backwards.
    if (nextDeltaZero_ || dt < 0) {
        dt = 0;
        nextDeltaZero_ = false;
    }
    auto started = std::chrono::steady_clock::now();
    lastDelta_ = dt;
    totalTime_ += dt;
    // totalTime_ has already grown by dt, so engine time goes on during a pause.
    if (!paused_) scheduler_->update(dt);
    if (next_) setNextScene();
    drawScene();
    // Drained last, so objects autoreleased during the update or the scene change last through
    // drawing.
    AutoreleasePool::current().drain();
    ++frames_;
    if (displayStats_) {
        statsWindow_.busySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        reportStats(dt);
    }
}

void Director::drawScene() {
    lastPresented_ = false;
    if (!renderer_) return;
    renderer_->beginFrame();
    renderer_->clear(clearColor_);
    if (running_) running_->visit(*renderer_, AffineTransform::identity());
    // A false result means there is nothing new to show, so the frame counts in frames_ but not in
    // presented_.
    if (renderer_->endFrame()) {
        renderer_->present();
        lastPresented_ = true;
        ++presented_;
    }
}

void Director::redrawScene() {
    if (!renderer_) return;
    // Without this, an unchanged picture could be skipped as already drawn.
    renderer_->invalidate();
    renderer_->beginFrame();
    renderer_->clear(clearColor_);
    if (running_) running_->visit(*renderer_, AffineTransform::identity());
    renderer_->endFrame();
}

void Director::reportStats(double dt) {
    StatsWindow& w = statsWindow_;
    w.seconds += dt;
    ++w.frames;
    if (lastPresented_) ++w.presented;
    if (renderer_) w.uploads += renderer_->lastFrameStats().uploads;
    // The window closes on summed deltas, not on a clock: at 1/60 s a frame that is about 60
    // frames. Uploads are summed over them, while draw calls, sprites and triangles describe the
    // last frame only.
    if (w.seconds < 1.0) return;
    if (renderer_) {
        const FrameStats& f = renderer_->lastFrameStats();
        const TextureMemory& m = renderer_->textureMemory();
        log("frame stats: %d frames, %d drawn, %.2f ms a frame; %d draw calls, %d sprites, %d triangles, "
            "%d textures drawn, %d textures in use (%d packing pages), %.1f MiB texture memory, %d uploads this second",
            w.frames, w.presented, w.busySeconds * 1000 / w.frames, f.drawCalls, f.sprites, f.triangles,
            f.texturesDrawn, m.textures, renderer_->atlasPages(), static_cast<double>(m.bytes) / (1024.0 * 1024.0),
            w.uploads);
    }
    w = StatsWindow{};
}

// ---- input ------------------------------------------------------------------

void Director::touchDown(int id, Vec2 viewPoint) {
    if (!isInDesignArea(viewPoint)) return;  // on the bars
    // A second press with the same id first cancels the old touch; overwriting the entry would
    // leak it and leave its handlers without an ending.
    if (activeTouches_.count(id)) touchCancel(id, viewPoint);
    auto* touch = new Touch(id, convertToGL(viewPoint), viewPoint);
    activeTouches_[id] = touch;
    touches_->touchesBegan({touch});
}

// Only the start is checked against the design area, so a drag onto the bars is still reported,
// with points outside the design size.
void Director::touchMove(int id, Vec2 viewPoint) {
    auto it = activeTouches_.find(id);
    if (it == activeTouches_.end()) return;
    Touch* touch = it->second;
    touch->moveTo(convertToGL(viewPoint), viewPoint);
    touches_->touchesMoved({touch});
}

void Director::touchUp(int id, Vec2 viewPoint) { finishTouch(id, viewPoint, false); }

void Director::touchCancel(int id, Vec2 viewPoint) { finishTouch(id, viewPoint, true); }

void Director::finishTouch(int id, Vec2 viewPoint, bool cancelled) {
    auto it = activeTouches_.find(id);
    if (it == activeTouches_.end()) return;
    Touch* touch = it->second;
    // Removed before the handlers run, so a handler that cancels all touches cannot finish this
    // one twice. The map's reference is kept until the release below.
    activeTouches_.erase(it);
    if (!(touch->getLocationInView() == viewPoint)) touch->moveTo(convertToGL(viewPoint), viewPoint);
    if (cancelled) {
        touches_->touchesCancelled({touch});
    } else {
        touches_->touchesEnded({touch});
    }
    touch->release();
}

// Works on a copy because touchCancel erases from the map. Sorting by id gives a fixed order,
// which the unordered map does not.
void Director::cancelAllTouches() {
    std::vector<std::pair<int, Vec2>> ids;
    for (auto& [id, t] : activeTouches_) ids.emplace_back(id, t->getLocationInView());
    std::sort(ids.begin(), ids.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [id, at] : ids) touchCancel(id, at);
}

void Director::keyPressed(KeypadKey key) { keypad_.dispatch(key); }

void Director::accelerate(double x, double y, double z) {
    // Stamped with engine time, the sum of frame deltas, not with wall-clock time.
    accelerometer_.dispatch(Acceleration{x, y, z, totalTime_});
}

void Director::wheelScrolled(Vec2 viewPoint, float steps) { desktopInput_.dispatchWheel(convertToGL(viewPoint), steps); }

void Director::navigationKeyPressed(NavigationKey key) { desktopInput_.dispatchKey(key); }

// Design size, frame size, renderer, clear colour, frame interval and the statistics switch are
// kept.
void Director::reset() {
    if (running_) {
        Scene* old = running_;
        running_ = nullptr;
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    if (next_) {
        // This scene never entered, so it is released without exit calls.
        next_->release();
        next_ = nullptr;
    }
    // Touches are dropped without a cancel call to the handlers.
    for (auto& [id, t] : activeTouches_) t->release();
    activeTouches_.clear();
    // Requests queued for the old scenes must not call back into the next run.
    AsyncImageLoader::getInstance().cancelAll();
    scheduler_->unscheduleAll();
    actions_->removeAllActions();
    touches_->removeAllDelegates();
    touches_->setDispatchEvents(true);
    keypad_.clear();
    accelerometer_.clear();
    desktopInput_.clear();
    // Comes after the scenes and handlers are gone, so objects autoreleased during the teardown do
    // not wait for the next run's first frame.
    AutoreleasePool::current().drain();
    paused_ = false;
    animating_ = true;
    nextDeltaZero_ = false;
    ending_ = false;
    lastDelta_ = 0;
    totalTime_ = 0;
    frames_ = 0;
    presented_ = 0;
    lastPresented_ = false;
    statsWindow_ = StatsWindow{};
}

}  // namespace eng
