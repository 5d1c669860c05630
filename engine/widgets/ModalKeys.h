#pragma once
// The keyboard over a full-screen page that has no buttons of its own to
// frame (a guide page, a talk, a story page): Enter does what a tap on the
// page does, Escape what the page's close would do (the back key when it
// has none), and no other key reaches the screen underneath while the page
// is up.
// The owner calls enter() when it comes on the stage and leave() when it
// goes.

#include <functional>

#include "engine/core/Input.h"

namespace eng {

class ModalKeys : public KeyFocusScope {
public:
    explicit ModalKeys(std::function<void()> onEnter, std::function<void()> onEscape = {})
        : onEnter_(std::move(onEnter)), onEscape_(std::move(onEscape)) {}
    ~ModalKeys() override;
    ModalKeys(const ModalKeys&) = delete;
    ModalKeys& operator=(const ModalKeys&) = delete;

    void enter();
    void leave();

    bool focusKey(NavigationKey key) override;
    bool cancelKey() override;

private:
    std::function<void()> onEnter_;
    std::function<void()> onEscape_;
};

}  // namespace eng
