#pragma once
// A volume from 0 to 100 %: a track filled up to the value, a knob and the
// value in figures. A finger on the track (a little above or below it too)
// sets the value where it is and drags it; the panel's − and + buttons step
// it by a tenth, which is how the keyboard moves it.

#include <functional>

#include "engine/core/Node.h"

namespace eng {
class LabelTTF;
class LayerColor;
}  // namespace eng

class VolumeSlider : public eng::Node {
public:
    static constexpr float TRACK_HEIGHT = 12;
    // How far above and below the track a finger still takes it.
    static constexpr float REACH = 18;
    static constexpr int STEP = 10;

    // `changed` hears every new value (not the one it starts with).
    static VolumeSlider* create(float width, int percent, std::function<void(int)> changed);
    bool initWithWidth(float width, int percent, std::function<void(int)> changed);

    int percent() const { return value; }
    void setPercent(int percent);
    void step(int direction) { setPercent(value + direction * STEP); }

    // True when a finger at this point (world space) takes the slider.
    bool takesPoint(const eng::Vec2& worldPoint) const;
    // The value under the point (world space), set.
    void dragTo(const eng::Vec2& worldPoint);

private:
    void show();

    float width = 0;
    int value = 0;
    std::function<void(int)> changed;
    eng::LayerColor* fill = nullptr;
    eng::LayerColor* knob = nullptr;
    eng::LabelTTF* figures = nullptr;
};
