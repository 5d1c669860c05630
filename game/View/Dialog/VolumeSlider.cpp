/*
 * Draws a volume bar out of plain coloured layers and converts between a percentage and a place on
 * the bar. After the start, setPercent is the one way the value changes: dragging and stepping
 * both end there, and it clamps, redraws through show and then calls the listener. Positions are
 * in the node's own space, with x running from 0 to the width.
 */
#include "View/Dialog/VolumeSlider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "View/Dialog/DialogPictures.h"
#include "engine/core/Layer.h"
#include "engine/widgets/LabelTTF.h"

namespace {
const eng::Color4B TRACK(214, 196, 170, 255);
const eng::Color4B FILL(92, 170, 88, 255);
const eng::Color4B KNOB(110, 60, 30, 255);
const eng::Color3B FIGURES(103, 2, 2);
constexpr float KNOB_W = 12, KNOB_H = 28;
constexpr float FIGURES_GAP = 100;  // from the track's end to the figures' centre, past the + button
}  // namespace

VolumeSlider* VolumeSlider::create(float width, int percent, std::function<void(int)> changed) {
    auto* slider = new VolumeSlider();
    if (!slider->initWithWidth(width, percent, std::move(changed))) {
        delete slider;
        return nullptr;
    }
    slider->autorelease();
    return slider;
}

bool VolumeSlider::initWithWidth(float width_, int percent, std::function<void(int)> changed_) {
    if (!eng::Node::init()) return false;
    width = width_;
    value = std::clamp(percent, 0, 100);
    setContentSize(eng::Size(width, KNOB_H));
    addChild(eng::LayerColor::create(TRACK, width, TRACK_HEIGHT));
    fill = eng::LayerColor::create(FILL, 0, TRACK_HEIGHT);
    addChild(fill);
    knob = eng::LayerColor::create(KNOB, KNOB_W, KNOB_H);
    addChild(knob);
    figures = dialogLabel("", 22, FIGURES);
    figures->setPosition(width + FIGURES_GAP, TRACK_HEIGHT / 2);
    addChild(figures);
    show();
    changed = std::move(changed_);
    return true;
}

void VolumeSlider::setPercent(int percent) {
    percent = std::clamp(percent, 0, 100);
    // A finger that moves within the same percent stops here, so nothing is redrawn and the
    // listener is not called again.
    if (percent == value) return;
    value = percent;
    show();
    if (changed) changed(value);
}

bool VolumeSlider::takesPoint(const eng::Vec2& worldPoint) const {
    const eng::Vec2 p = convertToNodeSpace(worldPoint);
    // Half the knob, 6 points, sticks out past the track at 0 and 100 %, so the ends get 12 points
    // of slack. Upwards and downwards, y from -12 to 24 is taken.
    return p.x >= -KNOB_W && p.x <= width + KNOB_W && std::fabs(p.y - TRACK_HEIGHT / 2) <= REACH;
}

void VolumeSlider::dragTo(const eng::Vec2& worldPoint) {
    const float x = convertToNodeSpace(worldPoint).x;
    // With a width of 300, x 100 gives 33.3 and so 33 %; a finger past either end gives 0 or 100.
    setPercent(static_cast<int>(std::lround(std::clamp(x / width, 0.0f, 1.0f) * 100)));
}

void VolumeSlider::show() {
    const float x = width * static_cast<float>(value) / 100;
    fill->changeWidth(x);
    // Half the knob's size is taken off to centre it on the fill's end: at 50 % of 200 the fill is
    // 100 wide and the knob stands at 94.
    knob->setPosition(x - KNOB_W / 2, TRACK_HEIGHT / 2 - KNOB_H / 2);
    figures->setString(std::to_string(value) + "%");
}
