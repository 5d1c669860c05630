#pragma once
// The engine without a window or sound device: drawing goes into an
// offscreen software renderer, time moves in fixed steps of 1/60 s, and
// input is injected. Tests use it directly; the runner uses it for
// --headless.

#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Image.h"
#include "engine/core/Input.h"

namespace eng {

class Renderer;

class HeadlessBackend {
public:
    // Frame size in pixels (the design area is letterboxed into it).
    explicit HeadlessBackend(int frameWidth = 800, int frameHeight = 480);
    ~HeadlessBackend();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    Renderer* renderer() const { return renderer_.get(); }

    // Runs n frames of 1/60 s each (or `dt` each).
    void step(int frames = 1);
    void stepWith(double dt, int frames = 1);
    // Runs frames until `seconds` of run time have passed.
    void runFor(double seconds);
    double runTime() const { return runTime_; }

    // Input in design points (origin lower-left).
    void touchDown(int id, Vec2 designPoint);
    void touchMove(int id, Vec2 designPoint);
    void touchUp(int id, Vec2 designPoint);
    // Down and up on the same spot, one frame apart.
    void tap(Vec2 designPoint);
    void keyBack();
    void keyMenu();
    // The mouse wheel over a design point, and the arrow and page keys.
    void wheel(float x, float y, float steps);
    void navigationKey(NavigationKey key);
    void accelerate(double x, double y, double z);

    // The design area as last drawn, at frame resolution.
    Image captureDesignArea() const;
    bool screenshot(const std::string& pngPath, std::string& error) const;

private:
    std::unique_ptr<Renderer> renderer_;
    double runTime_ = 0;
};

}  // namespace eng
