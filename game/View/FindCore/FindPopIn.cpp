/*
 * Builds ready-made action sequences and returns them without running them; the caller runs each
 * on a node of its choice.
 */
#include "View/FindCore/FindPopIn.h"

#include "engine/core/Actions.h"

eng::ActionInterval* createPopInAction(float delay) {
    std::vector<eng::FiniteTimeAction*> steps;
    if (delay > 0) steps.push_back(eng::DelayTime::create(delay));
    steps.push_back(eng::ScaleTo::create(0.2f, 1.15f));
    // Each scale starts from the one before, so the swings shrink around 1.0. Without a delay the
    // whole entrance lasts 0.2 + 5 * 0.1 = 0.7 s.
    for (float s : {0.9f, 1.07f, 0.99f, 1.02f, 1.0f}) steps.push_back(eng::ScaleTo::create(0.1f, s));
    return eng::Sequence::create(steps);
}

eng::ActionInterval* slideIn(const eng::Vec2& overshoot, float first, float second) {
    return eng::Sequence::create(eng::MoveTo::create(first, overshoot),
                                 eng::EaseElasticOut::create(eng::MoveTo::create(second, eng::Vec2(0, 0))), nullptr);
}

eng::FiniteTimeAction* callLater(float seconds, eng::Ref* target, eng::SEL_CallFunc call) {
    return eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create(target, call), nullptr);
}
