#include "View/FindCore/FindPopIn.h"

#include "engine/core/Actions.h"

eng::ActionInterval* createPopInAction(float delay) {
    std::vector<eng::FiniteTimeAction*> steps;
    if (delay > 0) steps.push_back(eng::DelayTime::create(delay));
    steps.push_back(eng::ScaleTo::create(0.2f, 1.15f));
    for (float s : {0.9f, 1.07f, 0.99f, 1.02f, 1.0f}) steps.push_back(eng::ScaleTo::create(0.1f, s));
    return eng::Sequence::create(steps);
}
