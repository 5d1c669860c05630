#pragma once
// The host's box after a battle: who won, both counts and the time left,
// with one button. The game files its score report and turns to the start
// menu in the same frame, so the box waits until no change of screen is
// pending and goes up on the start menu, before the player can do anything
// there.

#include <string>

#include "engine/base/Ref.h"

class BattleResultBox : public eng::Ref {
public:
    // Shows `text` on the scene that runs once the pending change is done.
    static void showOnceTheScreenSettles(const std::string& text);

private:
    explicit BattleResultBox(std::string text) : text_(std::move(text)) {}
    void show(float);

    std::string text_;
};
