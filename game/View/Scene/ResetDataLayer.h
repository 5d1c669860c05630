#pragma once
// The start-over page of the start menu: a warning and two buttons. Confirm
// erases all progress and the map's remembered zoom; cancel changes nothing.
// Only the two buttons react to touches.

#include "engine/core/Layer.h"

// What the page tells the screen that opened it.
class ResetDataHost {
public:
    // The page is closing: what it covered shows again.
    virtual void resetPageClosed() = 0;

protected:
    ~ResetDataHost() = default;
};

class ResetDataLayer : public eng::LayerColor {
public:
    static ResetDataLayer* create();
    ~ResetDataLayer() override;

    bool init() override;
    bool initWithColor(const eng::Color4B& color);

    void ok(eng::Ref* sender);
    void cancel(eng::Ref* sender);

private:
    eng::Size winSize;
};
