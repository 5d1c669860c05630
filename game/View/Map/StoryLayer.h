#pragma once
// The story page of a theme: one picture telling where the player travels,
// appearing tile by tile while an hourglass runs. Until the hourglass has run
// out the page cannot be closed; then the first touch anywhere fades it out.
// Opened from a theme's first level it leads on to that level's entry
// dialog; opened from the theme's sign board it is only looked at.

#include "engine/core/Layer.h"
#include "engine/widgets/ModalKeys.h"

namespace eng {
class Menu;
}

class StoryLayer : public eng::Layer {
public:
    static constexpr int TOUCH_PRIORITY = -20000;
    static constexpr int PICTURE_TAG = 99;
    static constexpr int HOURGLASS_TAG = 22;
    static constexpr int TILES = 10;
    static constexpr float FADE_SECONDS = 1.0f;

    static StoryLayer* create();
    ~StoryLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void initStory(int theme, bool continueAfter);

    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void touchCancelled(eng::Touch* touch) override;

    void menuShowAfterSeveralSecond();
    void closeCallBack(eng::Ref* sender);
    void hiddenSprite(eng::Node* node);
    void removeSelf();

    bool isClosable() const { return closable; }
    bool isContinueAfter() const { return continueAfter; }
    eng::Menu* getOkMenu() const { return okMenu; }

private:
    bool continueAfter = false;
    bool closable = false;
    bool menuTracking = false;
    bool closing = false;  // the page is fading out
    eng::Menu* okMenu = nullptr;  // a child
    // Enter and Escape close the page once it can be closed, as its OK button does.
    void closeFromKeyboard() {
        if (closable) closeCallBack(nullptr);
    }
    eng::ModalKeys keys{[this] { closeFromKeyboard(); }, [this] { closeFromKeyboard(); }};
};
