/*
 * Builds lists of retained sprite frames and plays them by turning an action's progress into a
 * step through the list. An Animate takes the animation's duration once, when it is created, but
 * reads the frames and loop count at every update, so these should be settled before it is made.
 * Starting may save the sprite's current frame, updating swaps frames when the step changes, and
 * stopping puts the saved frame back.
 */
#include "engine/widgets/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"

namespace eng {

Animation* Animation::create() {
    auto* a = new Animation();
    a->autorelease();
    return a;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay) {
    Animation* a = create();
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->setDelayPerUnit(delay);
    return a;
}

Animation::~Animation() {
    for (SpriteFrame* f : frames_) f->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame->retain();
    frames_.push_back(frame);
}

bool Animation::addSpriteFrameWithFileName(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return false;
    Size size = texture->getContentSize();
    addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, size.width, size.height)));
    return true;
}

bool Animation::addSpriteFrameWithName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().spriteFrameByName(frameName);
    if (!frame) return false;
    addSpriteFrame(frame);
    return true;
}

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* a = new Animate();
    a->initWithDuration(animation->getDuration());
    animation->retain();
    a->animation_ = animation;
    a->autorelease();
    return a;
}

Animate::~Animate() {
    if (animation_) animation_->release();
    if (originalFrame_) originalFrame_->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // An action started again without a stop in between still holds the frame saved before, which
    // would leak if it were just overwritten.
    if (originalFrame_) originalFrame_->release();
    originalFrame_ = nullptr;
    shown_ = -1;
    if (auto* sprite = dynamic_cast<Sprite*>(target); sprite && animation_->getRestoreOriginalFrame()) {
        originalFrame_ = sprite->displayFrame();
        if (originalFrame_) originalFrame_->retain();
    }
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    const int perLoop = static_cast<int>(frames.size());
    const int total = perLoop * static_cast<int>(animation_->getLoops());
    // With 4 frames and 2 loops there are 8 steps: t = 0.5 gives floor(4.0001) = 4, which is frame
    // 0 of the second loop. The small addition keeps a product that lands just under a whole
    // number from showing the previous frame, and the limit makes t = 1 stay on step 7.
    int step = std::min(total - 1, static_cast<int>(std::floor(t * static_cast<float>(total) + 1e-4f)));
    step = std::max(0, step);
    int index = step % perLoop;
    if (step == shown_) return;
    shown_ = step;
    sprite->setDisplayFrame(frames[static_cast<std::size_t>(index)]);
}

void Animate::stop() {
    if (originalFrame_) {
        // The frame goes back before the base class stops the action, because the sprite is
        // reached through getTarget().
        if (auto* sprite = dynamic_cast<Sprite*>(getTarget())) sprite->setDisplayFrame(originalFrame_);
        originalFrame_->release();
        originalFrame_ = nullptr;
    }
    ActionInterval::stop();
}

}  // namespace eng
