/*
 * Plays a decoded video as a layer, timed by the dt that update() receives. One picture is always
 * read ahead into next_ and waits there until clock_ reaches its time; show() then copies it into
 * the single texture behind the sprite. The natural end and a skip both go through finish(), which
 * removes the layer and calls the callback.
 */
#include "desktop/GuideVideoLayer.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Image.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"

namespace {
// How long the last picture stays when the file gives no duration of its own.
constexpr double LAST_FRAME_SECONDS = 0.04;
}  // namespace

// Takes over the decoder and callback. On failure the layer is deleted without calling `finished`,
// which is left to the caller.
GuideVideoLayer* GuideVideoLayer::create(std::unique_ptr<VideoDecoder> decoder, std::function<void()> finished) {
    if (!decoder) return nullptr;
    auto* layer = new GuideVideoLayer(std::move(decoder), std::move(finished));
    if (!layer->init() || !layer->initPlayer()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

GuideVideoLayer::GuideVideoLayer(std::unique_ptr<VideoDecoder> decoder, std::function<void()> finished)
    : decoder_(std::move(decoder)), finished_(std::move(finished)) {}

GuideVideoLayer::~GuideVideoLayer() {
    if (texture_) texture_->release();
}

bool GuideVideoLayer::initPlayer() {
    const eng::Size area = eng::Director::getInstance()->getWinSize();
    if (eng::LayerColor* black = eng::LayerColor::create(eng::Color4B(0, 0, 0, 255))) addChild(black);
    // The first picture is decoded here because its size is needed for the texture and the scale.
    if (!decoder_->nextFrame(next_)) {
        eng::log("host video: no picture in the file (%s)", decoder_->error().c_str());
        return false;
    }
    haveNext_ = true;
    eng::Image image(next_.width, next_.height);
    texture_ = eng::Texture2D::createWithImage(image);
    if (!texture_) return false;
    texture_->retain();
    picture_ = eng::Sprite::createWithTexture(texture_);
    if (!picture_) return false;
    // Letterboxed: the whole picture, as large as the design area allows.
    float scale = std::min(area.width / next_.width, area.height / next_.height);
    picture_->setScale(scale);
    picture_->setPosition(area.width / 2, area.height / 2);
    addChild(picture_);
    show(next_);
    // Reads the second picture ahead; false here means a video of one picture.
    haveNext_ = decoder_->nextFrame(next_);
    return true;
}

void GuideVideoLayer::onEnter() {
    eng::Layer::onEnter();
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, TOUCH_PRIORITY, true);
    setKeypadEnabled(true);
    scheduleUpdate();
}

void GuideVideoLayer::onExit() {
    unscheduleUpdate();
    setKeypadEnabled(false);
    eng::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    eng::Layer::onExit();
}

void GuideVideoLayer::show(const VideoFrame& frame) {
    eng::Image image(frame.width, frame.height);
    // The copy is limited to the smaller of the two sizes, so a short frame is not read past its
    // end.
    std::memcpy(image.data(), frame.rgba.data(), std::min(frame.rgba.size(), static_cast<std::size_t>(frame.width) * frame.height * 4));
    texture_->updateWithImage(image);
    lastShown_ = frame.seconds;
    ++framesShown_;
}

void GuideVideoLayer::update(float dt) {
    if (over_) return;
    clock_ += dt;
    // Every picture that is due; a slow frame skips the ones it overtook.
    while (haveNext_ && next_.seconds <= clock_) {
        VideoFrame shown = std::move(next_);
        haveNext_ = decoder_->nextFrame(next_);
        // With the clock at 0.10 and pictures at 0.04, 0.08 and 0.12, the first is dropped because
        // 0.08 is also due, the second is shown and the third waits.
        if (!haveNext_ || next_.seconds > clock_) show(shown);
    }
    if (!haveNext_) {
        // Holds the last picture until the file's duration is up. With a duration of 0 and a last
        // picture at 2.00 s, the end is 2.04 s.
        double end = std::max(decoder_->duration(), lastShown_ + LAST_FRAME_SECONDS);
        if (clock_ >= end) {
            if (!decoder_->error().empty()) eng::log("host video: stopped early (%s)", decoder_->error().c_str());
            finish();
        }
    }
}

bool GuideVideoLayer::touchBegan(eng::Touch*) {
    skip();
    return true;
}

void GuideVideoLayer::skip() {
    if (over_) return;
    eng::log("host video: skipped at %.1f s", clock_);
    finish();
}

void GuideVideoLayer::finish() {
    if (over_) return;
    over_ = true;
    // Removal from the parent may drop the last reference. The balancing autorelease() lets
    // update() or a touch handler, still running on this layer, return first.
    retain();
    removeFromParentAndCleanup(true);
    if (finished_) {
        // Moved out before the call, so the layer no longer holds the callback while it runs.
        auto done = std::move(finished_);
        finished_ = nullptr;
        done();
    }
    autorelease();
}
