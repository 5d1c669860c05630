#pragma once
// A modal layer: dims the screen, takes every touch before the screens
// beneath can see it and hands them only to its one touch target (normally
// the dialog's menu). Every dialog of the game that is not assembled from
// components derives from it; a bare one blocks touches while the map moves.

#include <cstdint>

#include "View/Dialog/DialogTouchGate.h"
#include "engine/core/Layer.h"
#include "engine/widgets/MenuFocus.h"

class BaseModeDialog : public eng::LayerColor {
public:
    // Tag of the dimming child every modal dialog adds to itself.
    static constexpr int SHADE_TAG = 111;
    // Tag of the panel of dialogs that look their panel up.
    static constexpr int PANEL_TAG = 11;

    // The next touch priority to hand out. Each modal layer that enters takes
    // the current value and leaves it one lower; it never goes up again, so
    // the dialog opened last always sees a touch first.
    static std::int32_t touchPriority;
    // Takes the next priority off the counter.
    static int takeTouchPriority();

    static BaseModeDialog* create();
    BaseModeDialog();
    ~BaseModeDialog() override;

    bool init() override;
    virtual bool initWithColor(const eng::Color4B& color);

    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;

    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void touchCancelled(eng::Touch* touch) override;

    // Where touches are forwarded (not owned); null for none.
    void setTouchTarget(eng::Layer* target) { touchTarget = target; }
    eng::Layer* getTouchTarget() const { return touchTarget; }
    // The priority this dialog registered with (0 before it entered).
    int getRegisteredPriority() const { return registeredPriority; }

    // Fades the dimming child out over 0.5 s (the standard exit).
    void fadeOutShade();

    // The keyboard: Tab and the arrows move a visible focus over the
    // dialog's buttons, Enter presses it, Escape presses this button (the
    // dialog's close or cancel). Without one Escape is the back key; the
    // other keys never reach the screen underneath.
    void setCancelButton(eng::MenuItem* button) { keyFocus.setCancelItem(button); }
    eng::MenuFocus& getKeyFocus() { return keyFocus; }

protected:
    eng::Layer* touchTarget = nullptr;
    eng::Size winSize;
    // One finger at a time, handed to the touch target.
    DialogTouchGate gate;
    int registeredPriority = 0;
    eng::MenuFocus keyFocus{this, eng::MenuFocus::Arrows::MoveFocus, eng::MenuFocus::Keys::Modal};
};

// Adds the dimming child (black at alpha 150, starting transparent and fading
// to 100 in 0.5 s) to a dialog layer.
void addDialogShade(eng::Node* dialog);
