#pragma once
// The loading screen: translucent black with a spinning picture, one of two
// animated figures and a tip, over everything and taking every touch. It
// also loads a list of pictures into the texture cache, one request at a
// time so they arrive in order, and then calls its continuation.
//
// The continuation runs at the latest 20 s after the screen was built, loaded
// or not. That one clock covers every pass: once it has fired, a pass begun
// later goes on at once instead of waiting again.

#include <string>
#include <vector>

#include "engine/core/Layer.h"

namespace eng {
class Texture2D;
}

class LoadingLayer : public eng::LayerColor {
public:
    static constexpr int TOUCH_PRIORITY = -2000;
    static constexpr float TIME_OUT = 20.0f;
    static constexpr int FIGURE_TAG = 11;
    static constexpr int TIP_COUNT = 20;

    static LoadingLayer* create();
    ~LoadingLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch*) override {}
    void touchEnded(eng::Touch*) override {}
    void touchCancelled(eng::Touch*) override {}

    // Loads `paths` in order, then calls target's selector. An empty list
    // starts nothing: the caller goes on by itself.
    void begLoadWithVector(const std::vector<std::string>& paths, eng::Ref* target, eng::SEL_CallFunc selector);

    // The tip shown: 0 the very first time, then 1 ... 20 at random.
    static int chooseTipNumber();

    int getTotal() const { return total; }
    int getLoaded() const { return loaded; }
    bool isFinished() const { return finished; }
    int getTipNumber() const { return tipNumber; }

protected:
    // Asks for one picture; its arrival must call loadingCallBack. Tests
    // replace it to hold pictures back.
    virtual void requestPicture(const std::string& path);
    void loadingCallBack(eng::Ref* texture);

private:
    void initUIView();
    void closeCallBack();
    void loadingOver(float dt);

    std::vector<std::string> pending;
    int total = 0;
    int loaded = 0;
    eng::Ref* target = nullptr;  // not retained: the scene that owns this layer
    eng::SEL_CallFunc selector = nullptr;
    bool finished = false;
    bool passOpen = false;  // a pass has been asked for and not yet delivered
    int tipNumber = 0;
    eng::Size winSize;
};
