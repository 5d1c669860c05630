#pragma once
// The hint in the middle of the round screen: a big picture with up to three
// lines (the round's targets, or the new ones after a change), with a
// three-two-one countdown on the long form, that shrinks away by itself.
// It takes no touches.

#include <string>
#include <vector>

#include "engine/core/Layer.h"

class ConditionHintDialog : public eng::Layer {
public:
    // How long the hint stays; the values are what counts, not the names.
    static float ONE_SECOND;    // 0.75
    static float TWO_SECOND;    // 2.0
    static float THREE_SECOND;  // 4.2: only this one counts down

    static ConditionHintDialog* create();
    ConditionHintDialog();
    ~ConditionHintDialog() override;

    // The trailing flags select nothing; callers pass false.
    void initialize(const std::vector<std::string>& texts, float duration, bool flagA = false, bool flagB = false,
                    bool flagC = false);

    // After the pop-in: the texts' sound and, for the long hint, the countdown.
    void addWenZi();
    void updateLeftTime();
    void updateLeftTimeOnComplete(eng::Node* node);
    void playAudioEffect();
    void playedEnd();

    eng::Node* getHintNode() const { return hintNode; }
    // True while the hint's panel is on screen and covers this point (world
    // space): what lies under it cannot be seen.
    bool coversPoint(const eng::Vec2& worldPoint) const;
    int getCountdownValue() const { return countdownValue; }
    // Where the i-th of n texts stands in the hint.
    static eng::Vec2 textPosition(std::size_t i, std::size_t n);

private:
    void addTexts();
    void init_();

    eng::Size winSize;
    eng::Node* hintNode = nullptr;  // a child
    eng::Node* panel = nullptr;     // a child of hintNode
    int countdownValue = 0;
    std::vector<std::string> texts;
    float duration = 0;
};
