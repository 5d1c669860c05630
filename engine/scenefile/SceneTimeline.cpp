/*
 * Plays one track of a scene timeline as an interval action. The action system calls update with
 * the progress, which becomes seconds; apply then finds the current key and either switches to it
 * (visible, frame) or blends towards the next one and writes the result to the node.
 * startWithTarget has to run before the updates, since it resets the memory of the last switched
 * key.
 */
#include "engine/scenefile/SceneTimeline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"

namespace eng {

float easeTimelineProgress(SceneEase ease, float f) {
    f = std::clamp(f, 0.0f, 1.0f);
    switch (ease) {
    case SceneEase::Linear: return f;
    // At f = 0.5, In gives 0.25 and Out gives 0.75. InOut joins the two curves at 0.5.
    case SceneEase::In: return f * f;
    case SceneEase::Out: return 1 - (1 - f) * (1 - f);
    case SceneEase::InOut: return f < 0.5f ? 2 * f * f : 1 - 2 * (1 - f) * (1 - f);
    // Progress stays at 0, so the value holds until the next key becomes the current one.
    case SceneEase::Step: return 0;
    }
    return f;
}

TimelineTrackAction* TimelineTrackAction::create(const SceneTrack& track, float duration,
                                                 std::vector<SpriteFrame*> frames) {
    auto* action = new TimelineTrackAction();
    action->initWithDuration(std::max(0.0f, duration));
    action->track_ = track;
    action->frames_ = std::move(frames);
    // Missing frames are kept as null to stay in step with the keys, hence the check here and in
    // the destructor.
    for (SpriteFrame* f : action->frames_)
        if (f) f->retain();
    action->autorelease();
    return action;
}

TimelineTrackAction::~TimelineTrackAction() {
    for (SpriteFrame* f : frames_)
        if (f) f->release();
}

void TimelineTrackAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // keyIndexAt returns -1 or more, so -2 matches no key and the first one reached is applied
    // again after a restart.
    lastStepKey_ = -2;
}

int TimelineTrackAction::keyIndexAt(float seconds) const {
    int index = -1;
    // The last match wins, which relies on keys in rising time order. The small tolerance keeps a
    // key from being missed when t times the duration rounds just below its time.
    for (std::size_t i = 0; i < track_.keys.size(); ++i)
        if (track_.keys[i].time <= seconds + 1e-5f) index = static_cast<int>(i);
    return index;
}

void TimelineTrackAction::update(float t) { apply(t * getDuration()); }

void TimelineTrackAction::apply(float seconds) {
    Node* node = getTarget();
    if (!node || track_.keys.empty()) return;
    int i = keyIndexAt(seconds);
    if (i < 0) return;  // before the first key the node keeps its own value
    const SceneKey& key = track_.keys[static_cast<std::size_t>(i)];
    const bool last = static_cast<std::size_t>(i) + 1 >= track_.keys.size();

    if (track_.property == SceneProperty::Visible || track_.property == SceneProperty::Frame) {
        // A switched value is written once per key, so a change made elsewhere holds until the
        // next key.
        if (i == lastStepKey_) return;
        lastStepKey_ = i;
        if (track_.property == SceneProperty::Visible) {
            node->setVisible(key.flag);
        } else if (auto* sprite = dynamic_cast<Sprite*>(node)) {
            if (static_cast<std::size_t>(i) < frames_.size() && frames_[static_cast<std::size_t>(i)])
                sprite->setDisplayFrame(frames_[static_cast<std::size_t>(i)]);
        }
        return;
    }

    std::array<float, 3> v = key.value;
    if (!last) {
        const SceneKey& next = track_.keys[static_cast<std::size_t>(i) + 1];
        float span = next.time - key.time;
        // From 0 at 1 s to 100 at 3 s, a linear key gives f = 0.25 and a value of 25 at 1.5 s.
        float f = span > 0 ? easeTimelineProgress(key.ease, (seconds - key.time) / span) : 1.0f;
        for (int k = 0; k < 3; ++k) v[k] = key.value[k] + (next.value[k] - key.value[k]) * f;
    }
    auto byte = [](float f) { return static_cast<std::uint8_t>(std::clamp(std::lround(f), 0L, 255L)); };
    switch (track_.property) {
    case SceneProperty::Position: node->setPosition(Vec2(v[0], v[1])); break;
    case SceneProperty::Scale:
        node->setScaleX(v[0]);
        node->setScaleY(v[1]);
        break;
    case SceneProperty::Rotation: node->setRotation(v[0]); break;
    case SceneProperty::Opacity: node->setOpacity(byte(v[0])); break;
    case SceneProperty::Color: node->setColor(Color3B(byte(v[0]), byte(v[1]), byte(v[2]))); break;
    default: break;
    }
}

}  // namespace eng
