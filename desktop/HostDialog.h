#pragma once
// The desktop host's own question box: a dimmed screen, a panel and two
// buttons (one, centred, when there is no text for "no"), above everything the game shows and taking every touch while it
// is up. The back key answers no. If the box leaves the stage unanswered (the
// scene was replaced under it) the answer is no. On the keyboard Tab or the
// arrows frame a button (first the one that loses nothing), Enter presses
// it, Escape answers no; no key reaches the game while the box is up.

#include <functional>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Layer.h"

class HostDialog : public eng::Layer, public eng::KeyFocusScope {
public:
    // Above every touch priority the game uses.
    static constexpr int TOUCH_PRIORITY = -30000;
    static constexpr int Z_ORDER = 100000;

    static HostDialog* create(const std::string& question, const std::string& yesText,
                              const std::string& noText, std::function<void(bool)> answer);

    bool initWithQuestion(const std::string& question, const std::string& yesText,
                          const std::string& noText, std::function<void(bool)> answer);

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
    std::function<void(bool)> answer_;
    bool answered_ = false;
    bool oneButton_ = false;
    int focused_ = -1;
    eng::Node* focusFrame_ = nullptr;  // a child
    void frameButton(int button);
};
