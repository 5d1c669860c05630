#pragma once
// A modal dialog assembled from components and menus in one container
// layer. A touch goes to the topmost container child tagged as a menu or a
// component that accepts it; everything else is swallowed.

#include "View/Dialog/BaseComponent.h"
#include "engine/widgets/MenuFocus.h"

class ExtBaseModeDialog : public BaseComponent {
public:
    static constexpr int MENU_TYPE_TAG = 444444;
    static constexpr int LAYER_TYPE_TAG = 555555;

    static ExtBaseModeDialog* create();
    ExtBaseModeDialog();
    ~ExtBaseModeDialog() override;

    bool init() override;
    bool initWithColor(const eng::Color4B& color) override;

    void onEnter() override;
    void onExit() override;
    void onExitTransitionDidStart() override;
    void registerWithTouchDispatcher() override;

    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void touchCancelled(eng::Touch* touch) override;

    static bool getIsMenuTypeByNode(eng::Node* node);
    static bool getIsLayerTypeByNode(eng::Node* node);
    // Forwards a moved (phase 0) or ended (phase 1) touch to the child that
    // claimed it, if it is still there and still takes touches.
    void eachTouchLayerChaild(eng::Touch* touch, int phase);

    // The container the subclass fills and adds to the dialog.
    eng::Layer* getTouchContainer() const { return touchContainer.get(); }
    int getRegisteredPriority() const { return registeredPriority; }

    // The keyboard, as on every modal dialog: focus over the buttons of the
    // container, Enter presses, Escape presses this button.
    void setCancelButton(eng::MenuItem* button) { keyFocus.setCancelItem(button); }
    eng::MenuFocus& getKeyFocus() { return keyFocus; }

protected:
    eng::RefPtr<eng::Layer> touchContainer;
    int claimedChildIndex = -1;
    bool childClaimed = false;
    // One finger at a time (the component gate of the base class is not used).
    DialogTouchGate dialogGate;
    int registeredPriority = 0;
    eng::MenuFocus keyFocus{this, eng::MenuFocus::Arrows::MoveFocus, eng::MenuFocus::Keys::Modal};
};
