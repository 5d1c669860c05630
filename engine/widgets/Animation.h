#pragma once
// Frame animations: a list of sprite frames shown one after another with a
// fixed delay, played on a sprite by the Animate action. When asked, the
// sprite gets back the frame it showed before the animation once the
// animation ends (or is stopped).

#include <string>
#include <vector>

#include "engine/core/Action.h"

namespace eng {

class Sprite;
class SpriteFrame;

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay);
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame);
    // The whole picture as one frame; false when it cannot be loaded.
    bool addSpriteFrameWithFileName(const std::string& file);
    // A frame of the sprite-frame cache; false when there is none by that name.
    bool addSpriteFrameWithName(const std::string& frameName);

    void setDelayPerUnit(float seconds) { delay_ = seconds; }
    float getDelayPerUnit() const { return delay_; }
    void setRestoreOriginalFrame(bool on) { restore_ = on; }
    bool getRestoreOriginalFrame() const { return restore_; }
    void setLoops(unsigned loops) { loops_ = loops == 0 ? 1 : loops; }
    unsigned getLoops() const { return loops_; }
    const std::vector<SpriteFrame*>& getFrames() const { return frames_; }
    float getDuration() const { return delay_ * static_cast<float>(frames_.size()) * static_cast<float>(loops_); }

private:
    std::vector<SpriteFrame*> frames_;  // retained
    float delay_ = 0.1f;
    bool restore_ = false;
    unsigned loops_ = 1;
};

class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animation* getAnimation() const { return animation_; }

private:
    Animation* animation_ = nullptr;       // retained
    SpriteFrame* originalFrame_ = nullptr; // retained while running
    int shown_ = -1;
};

}  // namespace eng
