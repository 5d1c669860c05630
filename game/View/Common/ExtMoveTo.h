#pragma once
// A move-to that calls back after every step with the moved node: counters
// that show digits from their position, the map camera that streams as it
// goes.

#include "engine/core/Actions.h"

class ExtMoveTo : public eng::MoveTo {
public:
    static ExtMoveTo* create(float duration, const eng::Vec2& position, eng::Ref* listener,
                             eng::SEL_CallFuncN callback);
    bool initWithDuration(float duration, const eng::Vec2& position, eng::Ref* listener,
                          eng::SEL_CallFuncN callback);
    ~ExtMoveTo() override;
    void update(float t) override;

private:
    eng::Ref* listener = nullptr;  // not retained
    eng::SEL_CallFuncN callback = nullptr;
};
