#pragma once
// The about page of the start menu: the studio's logo on black, the game's
// version and the content's sources and licences, and a back button. It
// takes every touch, so nothing under it reacts.

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"

namespace eng {
class Menu;
class Sprite;
}  // namespace eng

class UsItroduce : public eng::LayerColor {
public:
    static constexpr int TOUCH_PRIORITY = -200;

    static UsItroduce* create();
    ~UsItroduce() override;

    bool init() override;
    bool initWithColor(const eng::Color4B& color);
    void onEnter() override;
    void onExit() override;
    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void touchCancelled(eng::Touch* touch) override;

    // The start menu layer that opened the page (not retained).
    void setSelfParent(eng::Node* node) { selfParent = node; }
    void initUIView();
    void closeCallBack(eng::Ref* sender);

    eng::Menu* getBackMenu() const { return backMenu; }

private:
    // One centred line of text at height y (from the bottom).
    void addLine(const std::string& text, float fontSize, const eng::Color3B& colour, float y);

    eng::Sprite* logoSprite = nullptr;
    bool menuTracking = false;
    eng::Menu* backMenu = nullptr;
    eng::Size winSize;
    eng::Node* selfParent = nullptr;
};
