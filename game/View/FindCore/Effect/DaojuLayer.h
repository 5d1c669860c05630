#pragma once
// A one-picture guide over the special-item picker, shown the first time
// the picker is. It sees touches without eating them and closes when the
// first one ends; the director stands still meanwhile.

#include "engine/core/Layer.h"

class DaojuLayer : public eng::Layer {
public:
    static constexpr int TOUCH_PRIORITY = -1000;

    static DaojuLayer* create();
    bool init() override;
    void registerWithTouchDispatcher() override;

    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch*) override {}
    void touchEnded(eng::Touch* touch) override;
    void touchCancelled(eng::Touch* touch) override { touchEnded(touch); }

private:
    bool closed = false;
};
