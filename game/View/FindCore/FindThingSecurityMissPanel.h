#pragma once
// Shown when a contraband picture left the belt unfound: the screen flushes
// red with the missed picture in the middle, then the round resumes and the
// conditions hear of the miss.

#include "engine/core/Layer.h"

class Item;

class FindThingSecurityMissPanel : public eng::Layer {
public:
    static constexpr float FADE_TIME = 1.5f;

    static FindThingSecurityMissPanel* create(Item* missed);
    bool initWithItem(Item* missed);
    void panelOver();
};
