#pragma once
// One track of a scene file's main timeline as an action: it sets one
// property of its node from the track's keyframes as time passes.

#include <vector>

#include "engine/core/Action.h"
#include "engine/scenefile/SceneDocument.h"

namespace eng {

class SpriteFrame;

class TimelineTrackAction : public ActionInterval {
public:
    // `duration` is the timeline's length. Frame keys must come with their
    // resolved frames (null where a frame could not be found).
    static TimelineTrackAction* create(const SceneTrack& track, float duration, std::vector<SpriteFrame*> frames);
    ~TimelineTrackAction() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;

    // The key in force at a time: -1 before the first key.
    int keyIndexAt(float seconds) const;

private:
    TimelineTrackAction() = default;
    void apply(float seconds);

    SceneTrack track_;
    std::vector<SpriteFrame*> frames_;  // retained, one per key of a frame track
    int lastStepKey_ = -2;               // last key applied by a stepping track
};

// The eased share of the way from one key to the next.
float easeTimelineProgress(SceneEase ease, float f);

}  // namespace eng
