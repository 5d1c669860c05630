#pragma once
// How well each text on the screen stands out from what is drawn behind it:
// the contrast ratio of the colour its letters show against the mean of the
// pixels under them (luminance ratio, (lighter + 0.05) / (darker + 0.05),
// from 1 for none to 21 for black on white). Readable text needs 4.5.
//
// The letters are found by drawing the screen four times without moving the
// clock: the labels hidden (what is behind them), all black and all white (a
// pixel that changes by nine tenths or more between those two is well inside
// a letter, with nothing translucent in front of it) and as they are (the
// colour the letters show). So a label nearly the colour of its background
// is still found and measured, and one behind a dialog's dimming layer, not
// meant to be read there, is left out.

#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace eng {
class HeadlessBackend;
class Node;
}  // namespace eng

namespace testsupport {

struct TextContrast {
    std::string text;
    double ratio = 0;
};

// (lighter + 0.05) / (darker + 0.05) of two sRGB colours.
double contrastRatio(eng::Color3B a, eng::Color3B b);

// Every visible, non-empty label under `root` (the running scene when
// null) whose letters show on screen.
std::vector<TextContrast> measureTextContrast(eng::HeadlessBackend& backend, eng::Node* root = nullptr);

// "text" 2.1 : 1 lines of those below `atLeast`, empty when none is.
std::string poorlyContrasted(const std::vector<TextContrast>& texts, double atLeast = 4.5);

}  // namespace testsupport
