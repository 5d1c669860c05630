#pragma once
// The map's scenery around the theme panels: the background strip under a
// panel, the fog over the themes not yet reached, and the far mountains,
// clouds and grass that the controller slides at their own speeds.

#include <vector>

#include "engine/core/Node.h"

class Theme;
namespace eng {
class Sprite;
}

// The plain strip drawn under one theme's panel.
class ThemeMapBg : public eng::Node {
public:
    static ThemeMapBg* create(Theme* theme);
    explicit ThemeMapBg(Theme* theme) : theme(theme) {}
    bool init() override;
    int getId() const;  // theme id - 1
    Theme* getTheme() const { return theme; }

private:
    Theme* theme;  // the catalogue keeps it
};

// Fog from the theme after the player's current one to the end of the map.
class MapMiwu : public eng::Node {
public:
    static MapMiwu* create();
    bool init() override;
    const std::vector<eng::Node*>& getPieces() const { return pieces; }

private:
    std::vector<eng::Node*> pieces;  // children
};

class MapMountain : public eng::Node {
public:
    static MapMountain* create();
    bool init() override;
};

class MapCloud : public eng::Node {
public:
    static MapCloud* create();
    bool init() override;
};

class GrassView : public eng::Node {
public:
    static GrassView* create();
    bool init() override;
};
