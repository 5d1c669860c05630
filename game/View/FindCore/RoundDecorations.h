#pragma once
// The look of a round screen that depends on its level: the background
// picture by theme (or the outline picture of line levels) and the theme's
// decoration effects (petals, rain, the sea, snow, wind with leaves or sand),
// the leaves and the sand starting anew each time they have blown past.

#include "engine/core/Node.h"

class GuanKa;

class RoundDecorations : public eng::Node {
public:
    // Draws on `screen` (not owned).
    static RoundDecorations* create(eng::Node* screen, const GuanKa& level);

    void addBackground();
    void addThemeEffects();

    // Ends of the wind's effects: the next leaf or sand starts.
    void windLeafOver();
    void sandOver();

private:
    template <typename T, typename... Args>
    friend T* eng::createChecked(Args&&... args);
    RoundDecorations(eng::Node* screen, const GuanKa& level) : screen(screen), level(level) {}
    void startWindLeaf();
    void startSand();

    eng::Node* screen;
    const GuanKa& level;
    eng::Node* windLeafEffect = nullptr;
    eng::Node* sandEffect = nullptr;
};
