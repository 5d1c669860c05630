#pragma once
// Runs the show: the running scene, the frame loop, the design area and the
// input entry points. One per process.
//
// A frame (mainLoop) goes: timers and actions (unless paused), the pending
// scene change, drawing, the autorelease pool. A scene change asked for
// during a frame happens at its end: the old scene exits, is cleaned up and
// released after the new scene was built and before it enters.

#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/Geometry.h"
#include "engine/core/Input.h"

namespace eng {

class ActionManager;
class Renderer;
class Scene;
class Scheduler;
class Touch;
class TouchDispatcher;

class Director {
public:
    static Director* getInstance();
    static Director* sharedDirector() { return getInstance(); }

    // ---- design area ----------------------------------------------------
    // The design area is shown whole, scaled uniformly, with bars where the
    // window's aspect differs.
    void setDesignResolutionSize(float width, float height);
    Size getWinSize() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return Vec2(0, 0); }
    // Window pixels.
    void setFrameSize(int width, int height);
    Size getFrameSize() const { return Size(static_cast<float>(frameW_), static_cast<float>(frameH_)); }
    // Pixels per design point.
    float getDesignScale() const { return scale_; }
    // Window pixel (top-left origin) -> design point (lower-left origin).
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& designPoint) const;
    bool isInDesignArea(const Vec2& viewPoint) const;

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    // Frame statistics: once a second a log line with the frames drawn and
    // skipped, draw calls, sprites, textures in use and texture memory.
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // ---- scenes ---------------------------------------------------------
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_; }
    Scene* getNextScene() const { return next_; }

    // ---- loop -----------------------------------------------------------
    // Actions and timers stop; drawing and touches go on.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Background / foreground: the backend stops calling mainLoop while
    // stopped; the first frame after startAnimation has delta 0.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // Asks the run to finish after this frame.
    void end();
    bool isEnding() const { return ending_; }

    // One frame; `dt` is the time since the previous one.
    void mainLoop(double dt);
    double getDeltaTime() const { return lastDelta_; }
    std::uint64_t getTotalFrames() const { return frames_; }
    // Frames whose picture was sent to the screen. A frame that would draw
    // exactly what the screen already shows is not sent: idle screens cost
    // almost nothing.
    std::uint64_t getPresentedFrames() const { return presented_; }
    bool lastFramePresented() const { return lastPresented_; }
    // Draws the running scene again now, without presenting it (for
    // reading the screen where presenting may have lost the picture).
    void redrawScene();
    // Sum of all frame deltas: the engine's own monotonic time.
    double getTotalTime() const { return totalTime_; }

    // ---- services -------------------------------------------------------
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actions_.get(); }
    TouchDispatcher* getTouchDispatcher() const { return touches_.get(); }
    KeypadDispatcher* getKeypadDispatcher() { return &keypad_; }
    Accelerometer* getAccelerometer() { return &accelerometer_; }
    DesktopInput* getDesktopInput() { return &desktopInput_; }
    // Null until a backend attaches one; nodes then draw nothing.
    Renderer* getRenderer() const { return renderer_; }
    // The renderer's largest texture side (0: none set, or no limit); safe
    // to read from the picture decoders' worker threads.
    int getMaxTextureSide() const { return maxTextureSide_.load(); }
    void setRenderer(Renderer* renderer);
    void setClearColor(Color4B color) { clearColor_ = color; }

    // ---- input (called by the backends) ---------------------------------
    // Window pixels. A touch that starts on the bars is dropped.
    void touchDown(int id, Vec2 viewPoint);
    void touchMove(int id, Vec2 viewPoint);
    void touchUp(int id, Vec2 viewPoint);
    void touchCancel(int id, Vec2 viewPoint);
    void cancelAllTouches();
    std::size_t activeTouchCount() const { return activeTouches_.size(); }
    void keyPressed(KeypadKey key);
    void accelerate(double x, double y, double z);
    // The mouse wheel turned over a window pixel; the arrow and page keys.
    void wheelScrolled(Vec2 viewPoint, float steps);
    void navigationKeyPressed(NavigationKey key);

    // Leaves the director as on a fresh start (tests, end of run): scenes
    // gone, timers and actions dropped, handlers removed, pictures still
    // loading for the old scenes dropped.
    void reset();

private:
    Director();
    void setNextScene();
    void drawScene();
    void reportStats(double dt);
    void finishTouch(int id, Vec2 viewPoint, bool cancelled);
    void updateViewport();

    Size designSize_{800, 480};
    int frameW_ = 800, frameH_ = 480;
    float scale_ = 1;
    float offsetX_ = 0, offsetY_ = 0;
    double interval_ = 1.0 / 60;
    bool displayStats_ = false;

    Scene* running_ = nullptr;
    Scene* next_ = nullptr;
    bool paused_ = false;
    bool animating_ = true;
    bool nextDeltaZero_ = false;
    bool ending_ = false;
    double lastDelta_ = 0;
    double totalTime_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t presented_ = 0;
    bool lastPresented_ = false;
    struct StatsWindow {
        double seconds = 0;
        int frames = 0, presented = 0, uploads = 0;
        double busySeconds = 0;
    } statsWindow_;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<TouchDispatcher> touches_;
    KeypadDispatcher keypad_;
    Accelerometer accelerometer_;
    DesktopInput desktopInput_;
    Renderer* renderer_ = nullptr;
    std::atomic<int> maxTextureSide_{0};
    Color4B clearColor_{0, 0, 0, 255};
    std::unordered_map<int, Touch*> activeTouches_;
};

}  // namespace eng
