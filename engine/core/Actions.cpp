/*
 * Implements the concrete actions, which change a node as a function of progress t. Those that
 * move, scale, turn or colour a node read its state in startWithTarget() and compute each frame
 * from that and t, not from the frame before, so rounding does not pile up. Sequences, spawns,
 * repeats and easings retain their inner actions and drive them through update() with a converted
 * t, while RepeatForever and Speed pass step() on. A call-back may stop an action in the middle of
 * its own update, which nulls target_; hence the repeated checks. Repeats start the same object
 * again, so startWithTarget() also resets the state of a run.
 */
#include "engine/core/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Node.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// The result belongs to the autorelease pool: a caller that neither retains it nor runs it soon
// loses it.
template <typename T, typename... Args>
T* make(Args&&... args) {
    auto* a = new T(std::forward<Args>(args)...);
    a->autorelease();
    return a;
}

// Works in float so that a falling range does not wrap: from 255 to 0 at t = 0.5 gives 127.5,
// rounded to 128. The clamp is needed because an easing can pass t outside 0 to 1, which can push
// the result out of the byte range.
std::uint8_t lerpByte(std::uint8_t from, std::uint8_t to, float t) {
    float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Cubic Bezier in one dimension, whose four weights add up to 1. At t = 0.5 they are 0.125, 0.375,
// 0.375 and 0.125, so the points 0, 0, 100, 100 give 50.
float bezierAt(float a, float b, float c, float d, float t) {
    float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

}  // namespace

// ---- movement ---------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = make<MoveTo>();
    a->initWithDuration(duration, position);
    return a;
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    ActionInterval::initWithDuration(duration);
    end_ = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    delta_ = end_ - start_;
}

void MoveTo::update(float t) {
    if (!target_) return;
    // The end is set exactly, since start_ + delta_ can round to a nearby value. The test is for t
    // == 1 and not for more, so an easing that overshoots still carries the node past the end.
    target_->setPosition(t == 1 ? end_ : start_ + delta_ * t);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = make<MoveBy>();
    a->initWithDuration(duration, delta);
    return a;
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    ActionInterval::initWithDuration(duration);
    delta_ = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    // The position is absolute from start_, so two of these running on one node do not add up: the
    // one stepped later in the tick wins.
    if (target_) target_->setPosition(start_ + delta_ * t);
}

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* a = make<BezierBy>();
    a->initWithDuration(duration, config);
    return a;
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    ActionInterval::initWithDuration(duration);
    config_ = config;
    return true;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (!target_) return;
    // The points are offsets from start_, so the curve itself begins at 0 on both axes.
    float x = bezierAt(0, config_.controlPoint_1.x, config_.controlPoint_2.x, config_.endPosition.x, t);
    float y = bezierAt(0, config_.controlPoint_1.y, config_.controlPoint_2.y, config_.endPosition.y, t);
    target_->setPosition(t == 1 ? start_ + config_.endPosition : start_ + Vec2(x, y));
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* a = make<BezierTo>();
    a->initWithDuration(duration, config);
    // Kept apart because startWithTarget() overwrites config_ with offsets; another run from
    // another place must begin from the original points.
    a->absolute_ = config;
    return a;
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // Relies on start_, which the base call has just read. A point at x = 300 with the node at x =
    // 100 becomes the offset 200.
    config_.controlPoint_1 = absolute_.controlPoint_1 - start_;
    config_.controlPoint_2 = absolute_.controlPoint_2 - start_;
    config_.endPosition = absolute_.endPosition - start_;
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* a = make<JumpBy>();
    a->initWithDuration(duration);
    a->delta_ = delta;
    a->height_ = height;
    // With 0 jumps the phase in update() would stay 0 and the node would slide along without
    // leaving the line.
    a->jumps_ = jumps > 0 ? jumps : 1;
    return a;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // frac is the progress within the current jump, and 4 * frac * (1 - frac) is an arc from 0 up
    // to 1 and back. With 2 jumps, t = 0.25 gives frac 0.5, so the node is height_ above the
    // straight path; at t = 0.5 frac is 0 and it touches the path again.
    float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    float y = t == 1 ? delta_.y : height_ * 4 * frac * (1 - frac) + delta_.y * t;
    target_->setPosition(start_ + Vec2(delta_.x * t, y));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* a = make<JumpTo>();
    a->initWithDuration(duration);
    a->end_ = position;
    a->height_ = height;
    a->jumps_ = jumps > 0 ? jumps : 1;
    return a;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Computed after the base call, which reads start_; from here on JumpBy::update() does the
    // work with this delta.
    delta_ = end_ - start_;
}

// ---- scale and rotation -----------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = make<ScaleTo>();
    a->initWithDuration(duration);
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    return a;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    if (t == 1) {
        target_->setScaleX(endX_);
        target_->setScaleY(endY_);
        return;
    }
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* a = make<ScaleBy>();
    a->initWithDuration(duration);
    a->byX_ = scaleX;
    a->byY_ = scaleY;
    return a;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The factor becomes an end scale at each start, so repeated runs multiply: a factor of 2 from
    // scale 1 ends at 2, and the next run at 4. The base call must come first, as it reads the
    // start scale.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = make<RotateTo>();
    a->initWithDuration(duration);
    a->end_ = degrees;
    return a;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Full turns are dropped first, then one turn at most is added or taken to avoid the long way
    // round. From 710 to 10 the start becomes 350 and the difference -340, corrected to 20. The
    // node so ends at 370, which is the same heading as 10.
    start_ = std::fmod(target->getRotation(), 360.0f);
    diff_ = end_ - start_;
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = make<RotateBy>();
    a->initWithDuration(duration);
    a->by_ = degrees;
    return a;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // by_ is applied as given, without the correction RotateTo makes, so 720 turns the node twice.
    if (target_) target_->setRotation(start_ + by_ * t);
}

// ---- colour -----------------------------------------------------------------

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    auto* a = make<FadeTo>();
    a->initWithDuration(duration);
    a->end_ = opacity;
    return a;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(start_, end_, t));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = make<FadeIn>();
    a->initWithDuration(duration);
    return a;
}

void FadeIn::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // Replaces the opacity the base call has just read, so these lines must follow it. The fade
    // runs from 0 whatever the node showed before.
    start_ = 0;
    end_ = 255;
}

FadeOut* FadeOut::create(float duration) {
    auto* a = make<FadeOut>();
    a->initWithDuration(duration);
    return a;
}

void FadeOut::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // A node that is already half transparent jumps to full opacity on the first tick and fades
    // from there.
    start_ = 255;
    end_ = 0;
}

TintTo* TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto* a = make<TintTo>();
    a->initWithDuration(duration);
    a->end_ = Color3B(r, g, b);
    return a;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (target_) {
        target_->setColor(Color3B(lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t),
                                  lerpByte(start_.b, end_.b, t)));
    }
}

TintBy* TintBy::create(float duration, int dr, int dg, int db) {
    auto* a = make<TintBy>();
    a->initWithDuration(duration);
    a->dr_ = dr;
    a->dg_ = dg;
    a->db_ = db;
    return a;
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    // Offsets may be negative, and the sum is limited on the way: 200 with an offset of 100
    // reaches 255 at t = 0.55 and stays there.
    auto channel = [t](std::uint8_t from, int by) {
        return static_cast<std::uint8_t>(std::clamp(static_cast<int>(std::lround(from + by * t)), 0, 255));
    };
    target_->setColor(Color3B(channel(start_.r, dr_), channel(start_.g, dg_), channel(start_.b, db_)));
}

Blink* Blink::create(float duration, unsigned blinks) {
    auto* a = make<Blink>();
    a->initWithDuration(duration);
    // At least 1, because update() divides by it.
    a->blinks_ = blinks > 0 ? blinks : 1;
    return a;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    if (t >= 1) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Each blink takes one slice of the progress, hidden in its first half and visible in its
    // second. With 2 blinks a slice is 0.5, so t = 0.1 hides the node and t = 0.4 shows it.
    float slice = 1.0f / static_cast<float>(blinks_);
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2);
}

void Blink::stop() {
    // A stop during a hidden half would otherwise leave the node invisible. This comes before the
    // base call, which clears target_.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

DelayTime* DelayTime::create(float duration) {
    auto* a = make<DelayTime>();
    a->initWithDuration(duration);
    return a;
}

// ---- composition ------------------------------------------------------------

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (!first || !second) {
        log("Sequence: a part is missing");
        return nullptr;
    }
    auto* a = make<Sequence>();
    a->init(first, second);
    return a;
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& list) {
    std::vector<FiniteTimeAction*> actions;
    // Null entries are skipped and do not end the list, so a caller can leave out a part by
    // passing null.
    for (FiniteTimeAction* a : list) {
        if (a) actions.push_back(a);
    }
    if (actions.empty()) {
        log("Sequence: no actions");
        return nullptr;
    }
    if (actions.size() == 1) {
        // One action followed by nothing.
        return createWithTwoActions(actions[0], DelayTime::create(0));
    }
    // Right-nested: a, (b, (c, d)).
    FiniteTimeAction* tail = actions.back();
    // The test runs before the index drops, which keeps the unsigned value from wrapping: with 4
    // actions the body sees 2, 1 and 0.
    for (std::size_t i = actions.size() - 1; i-- > 0;) tail = createWithTwoActions(actions[i], tail);
    // With two or more actions the loop has run at least once, so tail is a Sequence and the cast
    // holds.
    return static_cast<Sequence*>(tail);
}

bool Sequence::init(FiniteTimeAction* first, FiniteTimeAction* second) {
    float d1 = first->getDuration();
    float d2 = second->getDuration();
    // The durations are read once, here; changing the duration of a part afterwards moves neither
    // the total nor the split.
    ActionInterval::initWithDuration(d1 + d2);
    first->retain();
    second->retain();
    actions_[0] = first;
    actions_[1] = second;
    // The share of the progress that belongs to the first part: 1 s followed by 3 s gives 0.25.
    // Two parts without length give 1, so the single update(1) falls to the second part and plays
    // the first one through on the way.
    split_ = d1 + d2 > 0 ? d1 / (d1 + d2) : 1.0f;
    return true;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : actions_) {
        if (a) a->release();
    }
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // -1 says that no part has started in this run.
    last_ = -1;
}

void Sequence::stop() {
    // last_ is the part started most recently. When that is the second one, update() has already
    // stopped the first.
    if (last_ != -1 && actions_[last_]) actions_[last_]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    Node* target = target_;
    if (!target) return;
    int found;
    float newT;
    // Converts t to the progress of the part it falls in. With split_ at 0.25, t = 0.1 is 0.4 of
    // the first part and t = 0.625 is 0.5 of the second.
    if (t < split_) {
        found = 0;
        newT = split_ != 0 ? t / split_ : 1;
    } else {
        found = 1;
        // A second part without length makes split_ 1, which would divide by zero; it goes
        // straight to its end.
        newT = split_ >= 1 ? 1 : (t - split_) / (1 - split_);
    }
    if (found == 1) {
        if (last_ == -1) {
            // The first part was skipped over entirely: play it through.
            actions_[0]->startWithTarget(target);
            actions_[0]->update(1);
            actions_[0]->stop();
        } else if (last_ == 0) {
            // A frame rarely lands on the split itself, so the first part is taken to its exact
            // end here. This must happen before the second part starts, because that part reads
            // the node's state as its own beginning.
            actions_[0]->update(1);
            actions_[0]->stop();
        }
    }
    if (!target_) return;  // a part stopped us (e.g. removed the target)
    // An instant part is always done, so a further update within the same part does not fire its
    // call-back twice.
    if (found == last_ && actions_[found]->isDone()) return;
    if (found != last_) actions_[found]->startWithTarget(target);
    last_ = found;  // before the update: a stop from inside it must reach this part
    actions_[found]->update(std::clamp(newT, 0.0f, 1.0f));
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (!first || !second) {
        log("Spawn: a part is missing");
        return nullptr;
    }
    auto* a = make<Spawn>();
    a->init(first, second);
    return a;
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& list) {
    std::vector<FiniteTimeAction*> actions;
    for (FiniteTimeAction* a : list) {
        if (a) actions.push_back(a);
    }
    if (actions.empty()) {
        log("Spawn: no actions");
        return nullptr;
    }
    // The zero-length delay adds no time and lets a single action come back as a Spawn too.
    if (actions.size() == 1) return createWithTwoActions(actions[0], DelayTime::create(0));
    FiniteTimeAction* tail = actions.back();
    // Nests to the right like a sequence: three actions become a with (b with c), and each level
    // lasts as long as its longer half.
    for (std::size_t i = actions.size() - 1; i-- > 0;) tail = createWithTwoActions(actions[i], tail);
    return static_cast<Spawn*>(tail);
}

bool Spawn::init(FiniteTimeAction* first, FiniteTimeAction* second) {
    ActionInterval::initWithDuration(std::max(first->getDuration(), second->getDuration()));
    first->retain();
    second->retain();
    one_ = first;
    two_ = second;
    return true;
}

Spawn::~Spawn() {
    if (one_) one_->release();
    if (two_) two_->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Cleared for each run; flags left over from the last round of a repeat would keep both parts
    // from moving.
    oneDone_ = twoDone_ = false;
    one_->startWithTarget(target);
    two_->startWithTarget(target);
}

void Spawn::stop() {
    // A part whose flag is set was stopped when it ended, so only those still running are stopped
    // here.
    if (!oneDone_) one_->stop();
    if (!twoDone_) two_->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    auto drive = [this, t](FiniteTimeAction* a, bool& done) {
        // The target is checked again for each part: a call-back in the first may have stopped
        // this spawn, and the second must then not run.
        if (done || !target_) return;
        float d = a->getDuration();
        // Converts the spawn's progress to that of the part. In a spawn of 2 s, a part of 0.5 s
        // gets 0.4 at t = 0.1 and is at its end from t = 0.25 on. At t = 1 both get exactly 1,
        // even if the division would round below it.
        float local = (d <= 0 || t >= 1) ? 1.0f : std::min(1.0f, t * duration_ / d);
        a->update(local);
        if (local >= 1) {
            done = true;
            a->stop();
        }
    };
    drive(one_, oneDone_);
    drive(two_, twoDone_);
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat: no action");
        return nullptr;
    }
    auto* a = make<Repeat>();
    a->initWithDuration(action->getDuration() * static_cast<float>(times));
    action->retain();
    a->inner_ = action;
    a->times_ = times;
    return a;
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    total_ = 0;
    // With 0 times the inner action is never started, and update() and stop() leave it alone as
    // well.
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    // After the last round update() has already stopped the inner action.
    if (total_ < times_) inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    Node* target = target_;
    if (!target) return;
    // All rounds count as complete unless the time says otherwise. This covers t = 1 and also an
    // inner action without length, whose rounds all play in one update.
    unsigned complete = times_;
    double position = 0;
    if (duration_ > 0 && t < 1) {
        position = static_cast<double>(t) * times_;
        // The small addition catches a round boundary that t misses by rounding. With 3 times, t =
        // 0.5 gives position 1.5: one round is complete and the second is at 0.5.
        complete = std::min(times_, static_cast<unsigned>(std::floor(position + 1e-6)));
    }
    // A long frame can pass several rounds. Each is taken to its end before the next starts, so
    // relative moves add up and call-backs are not skipped.
    while (total_ < complete) {
        inner_->update(1);
        inner_->stop();
        ++total_;
        // A call-back in the round may have stopped this action; starting another round would set
        // the inner one going again.
        if (!target_) return;
        if (total_ < times_) inner_->startWithTarget(target);
    }
    // The addition above can count a round as complete while position is still a hair below it,
    // hence the limit at 0.
    if (total_ < times_) inner_->update(static_cast<float>(std::clamp(position - total_, 0.0, 1.0)));
}

bool Repeat::isDone() const { return total_ >= times_ || ActionInterval::isDone(); }

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        log("RepeatForever: no action");
        return nullptr;
    }
    auto* a = make<RepeatForever>();
    action->retain();
    a->inner_ = action;
    return a;
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    Node* target = target_;
    if (!target) return;
    // The inner action gets step(), not update(), so it keeps its own elapsed time.
    inner_->step(dt);
    if (target_ && inner_->isDone()) {
        // Read before the restart, which sets the elapsed time to 0. The excess goes into the next
        // round so that the rhythm does not drift: a round of 0.5 s found at 0.52 s starts the
        // next one 0.02 s in.
        double over = inner_->getElapsed() - inner_->getDuration();
        inner_->startWithTarget(target);
        inner_->step(0);  // the new round's first step, at elapsed 0
        // The first step after a start ignores its dt, so the excess needs a step of its own.
        if (over > 0) inner_->step(static_cast<float>(over));
    }
}

Speed* Speed::create(ActionInterval* action, float speed) {
    if (!action) return nullptr;
    auto* a = make<Speed>();
    action->retain();
    a->inner_ = action;
    a->speed_ = speed;
    return a;
}

Speed::~Speed() {
    if (inner_) inner_->release();
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

// Time is scaled before the inner action sees it: at speed 2 a frame of 0.1 s counts as 0.2 s, and
// at 0 the inner action stands still.
void Speed::step(float dt) { inner_->step(dt * speed_); }

bool Speed::isDone() const { return inner_->isDone(); }

// ---- easing -----------------------------------------------------------------

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    ActionInterval::initWithDuration(action->getDuration());
    action->retain();
    inner_ = action;
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// Only the progress is bent; the inner action then computes the node's state as usual, possibly
// from a value outside 0 to 1. The end is passed as exactly 1, since a curve can miss it by
// rounding and the inner action would then stop beside its goal.
void ActionEase::update(float t) { inner_->update(t >= 1 ? 1.0f : ease(t)); }

namespace {
template <typename T>
T* makeEase(ActionInterval* action) {
    if (!action) {
        log("ease: no action");
        return nullptr;
    }
    // Not built with make(), because an object whose init fails is deleted here and so must not be
    // in the autorelease pool yet.
    auto* e = new T();
    if (!e->initWithActionPublic(action)) {
        delete e;
        return nullptr;
    }
    e->autorelease();
    return e;
}
}  // namespace

// Each Maker is a subclass that gives initWithAction() one public name for makeEase() to call. The
// object created is really a Maker and is handed out as the easing it derives from. A new easing
// whose create() uses makeEase() needs a line in the list below.
#define ENG_EASE_FACTORY(Type)                                     \
    namespace {                                                    \
    struct Type##Maker : Type {                                    \
        bool initWithActionPublic(ActionInterval* a) { return initWithAction(a); } \
    };                                                             \
    }

ENG_EASE_FACTORY(EaseIn)
ENG_EASE_FACTORY(EaseOut)
ENG_EASE_FACTORY(EaseInOut)
ENG_EASE_FACTORY(EaseSineIn)
ENG_EASE_FACTORY(EaseSineOut)
ENG_EASE_FACTORY(EaseSineInOut)
ENG_EASE_FACTORY(EaseExponentialOut)
ENG_EASE_FACTORY(EaseBackOut)
ENG_EASE_FACTORY(EaseBounceOut)
ENG_EASE_FACTORY(EaseElasticIn)
ENG_EASE_FACTORY(EaseElasticOut)
#undef ENG_EASE_FACTORY

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* e = makeEase<EaseInMaker>(action);
    // makeEase() gives null for a null action, and the caller gets that null.
    if (e) e->rate_ = rate;
    return e;
}
// Starts slowly when the rate is above 1: with rate 2, half the time covers a quarter of the way.
float EaseIn::ease(float t) const { return std::pow(t, rate_); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* e = makeEase<EaseOutMaker>(action);
    if (e) e->rate_ = rate;
    return e;
}
// The inverse power of EaseIn, so it starts fast: with rate 2, t = 0.5 gives about 0.71.
float EaseOut::ease(float t) const { return std::pow(t, 1.0f / rate_); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    auto* e = makeEase<EaseInOutMaker>(action);
    if (e) e->rate_ = rate;
    return e;
}
float EaseInOut::ease(float t) const {
    // Doubling t gives each half a range of its own, and the two curves meet at 0.5. With rate 2,
    // t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate_);
    return 1.0f - 0.5f * std::pow(2 - t, rate_);
}

EaseSineIn* EaseSineIn::create(ActionInterval* action) { return makeEase<EaseSineInMaker>(action); }
float EaseSineIn::ease(float t) const { return -std::cos(t * kPi / 2) + 1; }

EaseSineOut* EaseSineOut::create(ActionInterval* action) { return makeEase<EaseSineOutMaker>(action); }
float EaseSineOut::ease(float t) const { return std::sin(t * kPi / 2); }

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) { return makeEase<EaseSineInOutMaker>(action); }
// Half a cosine wave turned into a rise from 0 to 1, slow at both ends: t = 0.25 gives about 0.15.
float EaseSineInOut::ease(float t) const { return -0.5f * (std::cos(kPi * t) - 1); }

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    return makeEase<EaseExponentialOutMaker>(action);
}
// The power alone reaches only 1 - 1/1024 at t = 1, so the end is handled apart.
float EaseExponentialOut::ease(float t) const { return t >= 1 ? 1 : -std::pow(2.0f, -10 * t) + 1; }

EaseBackOut* EaseBackOut::create(ActionInterval* action) { return makeEase<EaseBackOutMaker>(action); }
float EaseBackOut::ease(float t) const {
    const float overshoot = 1.70158f;
    // Shifted to run from -1 to 0, where the cubic goes from 0 to 1 but rises above 1 on the way:
    // t = 0.5 gives about 1.09 before the curve settles back.
    t = t - 1;
    return t * t * ((overshoot + 1) * t + overshoot) + 1;
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) { return makeEase<EaseBounceOutMaker>(action); }
float EaseBounceOut::ease(float t) const {
    // Four pieces of the same parabola that meet at height 1. The shifts centre the later ones on
    // their low points at 0.75, 0.9375 and 0.984375, so each dip is a quarter as deep as the one
    // before.
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    auto* e = makeEase<EaseElasticInMaker>(action);
    if (e) e->period_ = period;
    return e;
}
float EaseElasticIn::ease(float t) const {
    // The swing is still 1/1024 at t = 0, so the ends are returned as they are.
    if (t <= 0 || t >= 1) return t;
    // A quarter of a period, which puts the sine at -1 when the shifted t reaches 0; the negated
    // product then arrives at 1.
    float s = period_ / 4;
    t = t - 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * kPi * 2 / period_);
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    auto* e = makeEase<EaseElasticOutMaker>(action);
    if (e) e->period_ = period;
    return e;
}
float EaseElasticOut::ease(float t) const {
    if (t <= 0 || t >= 1) return t;
    float s = period_ / 4;
    // The quarter-period shift makes the sine -1 at the start, so the curve leaves from 0. The
    // swing around 1 then shrinks, to 1/32 by t = 0.5.
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / period_) + 1;
}

// ---- instant actions --------------------------------------------------------

Show* Show::create() { return make<Show>(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return make<Hide>(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return make<ToggleVisibility>(); }
void ToggleVisibility::update(float) {
    // Each update flips the state, so the result depends on being updated once per run.
    if (target_) target_->setVisible(!target_->isVisible());
}

Place* Place::create(const Vec2& position) {
    auto* a = make<Place>();
    a->position_ = position;
    return a;
}
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = make<RemoveSelf>();
    a->cleanup_ = cleanup;
    return a;
}
void RemoveSelf::update(float) {
    // Removing the node can stop this very action, so nothing after the call uses target_.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

CallFunc* CallFunc::create(Ref* target, SEL_CallFunc selector) {
    auto* a = make<CallFunc>();
    a->setCallbackTarget(target);
    a->selector_ = selector;
    return a;
}

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* a = make<CallFunc>();
    a->function_ = std::move(function);
    return a;
}

CallFunc::~CallFunc() {
    if (callbackTarget_) callbackTarget_->release();
}

void CallFunc::setCallbackTarget(Ref* target) {
    // The new object is retained before the old one is released, so setting the same object again
    // cannot free it in between. The reference lasts as long as the action, however late the call
    // comes.
    if (target) target->retain();
    if (callbackTarget_) callbackTarget_->release();
    callbackTarget_ = target;
}

void CallFunc::update(float) { execute(); }

void CallFunc::execute() {
    // A function takes precedence; the selector is used when none was given.
    if (function_) {
        function_();
    } else {
        callTarget(selector_);
    }
}

CallFuncN* CallFuncN::create(Ref* target, SEL_CallFuncN selector) {
    auto* a = make<CallFuncN>();
    a->setCallbackTarget(target);
    a->selector_ = selector;
    return a;
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* a = make<CallFuncN>();
    a->function_ = std::move(function);
    return a;
}

void CallFuncN::execute() {
    if (function_) {
        function_(target_);
    } else {
        // target_ is the node the action runs on, passed as the argument; the method is called on
        // the separate call-back target.
        callTarget(selector_, target_);
    }
}

CallFuncND* CallFuncND::create(Ref* target, SEL_CallFuncND selector, void* data) {
    auto* a = make<CallFuncND>();
    a->setCallbackTarget(target);
    a->selector_ = selector;
    // The pointer is stored as it is and not freed here, so what it points at must outlive the
    // call.
    a->data_ = data;
    return a;
}

void CallFuncND::execute() {
    callTarget(selector_, target_, data_);
}

CallFuncO* CallFuncO::create(Ref* target, SEL_CallFuncO selector, Ref* object) {
    auto* a = make<CallFuncO>();
    a->setCallbackTarget(target);
    a->selector_ = selector;
    // The argument is kept alive until the action is destroyed, since the call may come long after
    // the caller let go of it. Null is accepted and passed on.
    if (object) object->retain();
    a->object_ = object;
    return a;
}

CallFuncO::~CallFuncO() {
    if (object_) object_->release();
}

void CallFuncO::execute() {
    callTarget(selector_, object_);
}

}  // namespace eng
