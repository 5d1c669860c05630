#pragma once
// The desktop host's own question box, in the game's look: a dimmed screen,
// the game's cream panel and font, and two of its buttons (one, centred,
// when there is no text for "no"): the answer that loses nothing on the
// inviting green button, the other on the plain blue one. It stays above
// everything the game shows and takes every touch while it is up. The back
// key answers no. If the box leaves the stage unanswered (the scene was
// replaced under it) the answer is no. On the keyboard Tab or the arrows
// frame a button (first the one that loses nothing), Enter presses it,
// Escape answers no; no key reaches the game while the box is up.

#include <functional>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Layer.h"

class HostDialog : public eng::Layer, public eng::KeyFocusScope {
public:
    // Above every touch priority the game uses.
    static constexpr int TOUCH_PRIORITY = -30000;
    static constexpr int Z_ORDER = 100000;

    // `yesIsSafe`: yes loses nothing (its button invites), else no does.
    static HostDialog* create(const std::string& question, const std::string& yesText, const std::string& noText,
                              bool yesIsSafe, std::function<void(bool)> answer);

    bool initWithQuestion(const std::string& question, const std::string& yesText, const std::string& noText,
                          bool yesIsSafe, std::function<void(bool)> answer);

    // The game's button pictures.
    static constexpr const char* INVITING_BUTTON = "sbResources/Common/smallGreenBtn.png";
    static constexpr const char* PLAIN_BUTTON = "sbResources/Common/smallBlueBtn.png";
    const std::string& yesPicture() const { return yesPicture_; }
    const std::string& noPicture() const { return noPicture_; }

    void registerWithTouchDispatcher() override;
    bool touchBegan(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    void keyBackClicked() override;
    void onEnter() override;
    void onExit() override;
    bool focusKey(eng::NavigationKey key) override;
    bool cancelKey() override;
    // The framed button: 0 yes, 1 no, -1 none yet.
    int focusedButton() const { return focused_; }

    // Button rectangles in design points.
    eng::Rect yesRect() const;
    eng::Rect noRect() const;
    const std::string& question() const { return question_; }

    // Answers once and closes the box.
    void answer(bool yes);
    // Closes the box without an answer (the host no longer needs one).
    void dismiss();

private:
    std::string question_;
    std::string yesPicture_, noPicture_;
    std::function<void(bool)> answer_;
    bool answered_ = false;
    bool oneButton_ = false;
    int focused_ = -1;
    eng::Node* focusFrame_ = nullptr;  // a child
    void frameButton(int button);
};
