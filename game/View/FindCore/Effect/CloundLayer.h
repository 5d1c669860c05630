#pragma once
// Dark clouds in two stages: the clouds roll in, then hang over the board
// until the second animation ends and the end call-back runs.

#include "engine/core/Layer.h"

class CloundLayer : public eng::Layer {
public:
    static constexpr int FIRST_STAGE_TAG = 11;

    static CloundLayer* create();
    bool init() override;

    void initlize(eng::Ref* target, eng::SEL_CallFunc callback);
    void clound1CallBack();
    // 1 while the clouds roll in, 2 once they hang.
    int getStage() const { return stage; }

private:
    eng::Ref* endTarget = nullptr;  // not retained
    eng::SEL_CallFunc endCallback = nullptr;
    int stage = 1;
};
