#pragma once
// The host's video player on the game's screen: the pictures of a video file
// letterboxed over everything, on the frame clock (so a headless run plays it
// frame by frame), until it ends or a click, Space or Esc skips it. Then it
// takes itself away and calls `finished`, once.

#include <functional>
#include <memory>

#include "desktop/VideoDecoder.h"
#include "engine/core/Layer.h"

namespace eng {
class Sprite;
class Texture2D;
}  // namespace eng

class GuideVideoLayer : public eng::Layer {
public:
    static constexpr int Z_ORDER = 100000;
    // Before every screen of the game, and swallowing: the video takes it all.
    static constexpr int TOUCH_PRIORITY = -100000;

    static GuideVideoLayer* create(std::unique_ptr<VideoDecoder> decoder, std::function<void()> finished);
    ~GuideVideoLayer() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool touchBegan(eng::Touch* touch) override;
    void keyBackClicked() override { skip(); }
    void keySkipClicked() override { skip(); }

    void skip();
    bool isOver() const { return over_; }
    int framesShown() const { return framesShown_; }
    double playedSeconds() const { return clock_; }

private:
    GuideVideoLayer(std::unique_ptr<VideoDecoder> decoder, std::function<void()> finished);
    bool initPlayer();
    void show(const VideoFrame& frame);
    void finish();

    std::unique_ptr<VideoDecoder> decoder_;
    std::function<void()> finished_;
    VideoFrame next_;
    bool haveNext_ = false;
    double clock_ = 0;
    double lastShown_ = 0;
    int framesShown_ = 0;
    bool over_ = false;
    eng::Sprite* picture_ = nullptr;   // a child
    eng::Texture2D* texture_ = nullptr;  // retained
};
