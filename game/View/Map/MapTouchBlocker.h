#pragma once
// The map's touch blocker: a bare modal layer under everything else of the
// map layer (z -100, tag 999) that takes every touch while the map plays a
// sequence, so no station can be tapped meanwhile. At most one exists.

class BaseModeDialog;

namespace eng {
class Node;
}

// The blocker now on the map, or null. Not owned: its layer holds it.
extern BaseModeDialog* g_baseDialog;

namespace MapTouchBlocker {

constexpr int TAG = 999;
constexpr int Z_ORDER = -100;

// Adds a blocker to `layer` unless it already has one; true when one was added.
bool add(eng::Node* layer);
// Removes the blocker of `layer` if it has one.
void remove(eng::Node* layer);
bool isOn(const eng::Node* layer);

}  // namespace MapTouchBlocker
