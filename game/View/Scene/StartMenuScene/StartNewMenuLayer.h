#pragma once
// Everything on the title screen: the start and versus buttons, the gear with
// its three small buttons (music, reset, about), the bobbing sheep and
// balloon, and the girl who walks her round, looks about, searches the grass
// clump and runs to wherever the player touches.

#include "View/Scene/ResetDataLayer.h"
#include "engine/core/Layer.h"
#include "engine/widgets/MenuFocus.h"
#include "services/events/ComEventDispacher.h"

namespace eng {
class Array;
class Menu;
class MenuItemImage;
class MenuItemToggle;
class Sprite;
class Touch;
}  // namespace eng

class StartNewMenuLayer : public eng::Layer, public ResetDataHost {
public:
    static constexpr int TOUCH_PRIORITY = -1;
    static constexpr int GEAR_TAG = 90;
    static constexpr int CAPTION_TAG = 91;  // a small button's caption plate
    static constexpr float CAPTION_SIZE = 18;
    static constexpr float CAPTION_PAD = 6;
    static constexpr float OPTIONS_GUARD = 0.6f;
    static constexpr int PAGE_Z = 100;

    static StartNewMenuLayer* create();
    StartNewMenuLayer();
    ~StartNewMenuLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool touchBegan(eng::Touch* touch) override;
    void keyBackClicked() override;
    void keyMenuClicked() override;

    void startBtnOnClick(eng::Ref* sender);
    void vsBtnOnClick(eng::Ref* sender);
    void startBattle();
    void startBattleAfter();
    void optionsBtnOnClick(eng::Ref* sender);
    void btn3OnClick(eng::Ref* sender);
    void addAboutUsLayer(eng::Ref* sender);
    void addSettingsPanel(eng::Ref* sender);
    void btn2OnClick(eng::Ref* sender);
    void jieCaoBtnOnClick(eng::Ref* sender);
    void setSomethingVisible(bool visible);
    void resetPageClosed() override { setSomethingVisible(true); }

    // The girl runs to x (view coordinates), jumps, and walks on.
    void runToJieCao(float x);

    // For tests and the scripted runs.
    bool isWalking() const { return walking; }
    bool areOptionsClosed() const { return optionsClosed; }
    bool areOptionsReady() const { return optionsReady; }
    bool isJiecaoUntouched() const { return jiecaoUntouched; }
    eng::Sprite* getCharacter() const { return character; }
    eng::MenuItemToggle* getMusicToggle() const;
    eng::MenuItemImage* getStartButton() const { return startButton; }
    eng::MenuItemImage* getVsButton() const { return vsButton; }
    eng::MenuItemImage* getOptionsButton() const { return optionsButton; }
    eng::Array* getOptionButtons() const { return optionButtons.get(); }
    eng::MenuFocus& getKeyFocus() { return keyFocus; }

private:
    void addPictures();
    void addOptions();
    void addCaption(eng::Node* button, const std::string& key);
    void setUpSound();
    void runactionYun(eng::Node* sprite);
    void optionsReadyAgain();
    void foldOptions();

    // The girl's round.
    void initJieJie();
    void firstLook();
    void continueFirstGo();
    void secondLook();
    void continueSecondGo();
    void caoCongAnimate();
    void goafterCaoCong();
    void againRun();
    void arriveAndJump();
    void afterJump();
    void standInWith(const char* file, eng::Node* parent, const eng::Vec2& position, eng::SEL_CallFunc next);
    void endStandIn();
    void walkTo(float x, float duration, eng::SEL_CallFunc next);
    void playFrames(const char* pattern, int first, int last);

    float windowWidth = 0;
    bool walking = false;
    eng::Size winSize;
    eng::Sprite* grassClump = nullptr;
    eng::Sprite* logo = nullptr;
    eng::Sprite* character = nullptr;
    eng::Node* characterLayer = nullptr;
    eng::Sprite* jiecaoSprite = nullptr;
    eng::Node* jiecaoHolder = nullptr;
    bool jiecaoUntouched = true;
    bool optionsClosed = true;
    eng::MenuItemImage* optionsButton = nullptr;
    eng::Node* characterEffect = nullptr;
    eng::RefPtr<eng::Array> optionButtons;  // music toggle, reset, about, settings
    eng::MenuItemImage* startButton = nullptr;
    eng::MenuItemImage* vsButton = nullptr;
    eng::Sprite* gearSprite = nullptr;
    bool optionsReady = true;

    eng::Sprite* ground = nullptr;
    eng::Menu* optionsMenu = nullptr;
    // The keyboard: Tab or the arrows go round the buttons, Enter presses,
    // Escape is left to the back key (the exit question).
    eng::MenuFocus keyFocus{this, eng::MenuFocus::Arrows::MoveFocus, eng::MenuFocus::Keys::PassOn};
    EventSubscription subscription;  // last: removed before the other members go
};
