#pragma once
// The keyboard's way through the buttons of one screen or dialog. Tab (and,
// where the screen does not scroll with them, the arrows) moves a visible
// frame from button to button in reading order, top to bottom and left to
// right; Enter presses the framed button as a tap would; Escape presses the
// scope's cancel button. The buttons are looked up afresh at every key
// among the menus under the root, so a button that is hidden, disabled,
// off the screen or in a disabled menu is skipped.
//
// The owner (the root node itself, usually) calls enter() when it comes on
// the stage and leave() when it goes; the scope opened last answers first.

#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Input.h"

namespace eng {

class MenuItem;
class Node;

class MenuFocus : public KeyFocusScope {
public:
    // MoveFocus: the arrows move the frame too. PassOn: they go on to the
    // screen under it (the board or the map scrolls with them).
    enum class Arrows { MoveFocus, PassOn };
    // Modal: the navigation keys the scope does not use stop here (a dialog
    // over a screen keeps them from the screen). PassOn: they go on to the
    // screen's scrolling handlers. Either way an Escape the scope cannot
    // answer (no cancel button) goes on as the back key.
    enum class Keys { Modal, PassOn };

    MenuFocus(Node* root, Arrows arrows, Keys keys);
    ~MenuFocus() override;
    MenuFocus(const MenuFocus&) = delete;
    MenuFocus& operator=(const MenuFocus&) = delete;

    void enter();
    void leave();

    // Escape presses this button (when it can be pressed). Not owned.
    void setCancelItem(MenuItem* item);
    // Or Escape calls this; true when it answered the key.
    void setCancelAction(std::function<bool()> action) { cancelAction_ = std::move(action); }

    // Enter with no button framed calls this first (the map opens the
    // player's station); when it is not set or answers false, Enter frames
    // the first button.
    void setDefaultAction(std::function<bool()> action) { defaultAction_ = std::move(action); }

    bool focusKey(NavigationKey key) override;
    bool cancelKey() override;

    // The buttons the keyboard can reach now, in their order.
    std::vector<MenuItem*> reachableItems() const;
    // The framed button, or null (none yet, or it went away).
    MenuItem* focusedItem() const;

private:
    // One button on (1) or back (-1), round the ends.
    void moveFocus(int step);
    void showFrame();
    bool canPress(MenuItem* item) const;
    // Buttons that can be pressed now, in reading order; with `stopsOnly`
    // only those the focus stops at.
    std::vector<MenuItem*> pressableItems(bool stopsOnly) const;

    Node* root_;
    Arrows arrows_;
    Keys keys_;
    RefPtr<MenuItem> focused_;
    RefPtr<MenuItem> cancelItem_;
    std::function<bool()> cancelAction_;
    std::function<bool()> defaultAction_;
    RefPtr<Node> frame_;
    bool entered_ = false;
};

// Presses a button the way a finished tap does: down, up, then its action.
void pressMenuItem(MenuItem* item);

}  // namespace eng
