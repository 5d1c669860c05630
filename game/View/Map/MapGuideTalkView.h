#pragma once
// The guide talk: when the marker arrives at a level with guide words, the
// girl (on the left) or the boy (on the right) says them one line at a time
// in a speech bubble. Every touch shows the next line; the touch after the
// last one closes the talk and opens the level's entry dialog.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/widgets/ModalKeys.h"

class MapGuideTalkView : public eng::Layer {
public:
    using Line = std::pair<std::string, std::string>;  // (speaker, words)
    static constexpr int TOUCH_PRIORITY = -1000;
    static constexpr int BUBBLE_TAG = 1;
    static constexpr int WORDS_TAG = 2;

    static MapGuideTalkView* create();
    ~MapGuideTalkView() override;
    bool init() override;
    void registerWithTouchDispatcher() override;
    void onEnter() override;
    void onExit() override;
    void initliaze(const std::vector<Line>& pairs);
    void showNextTalking();

    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch*) override {}
    void touchEnded(eng::Touch*) override {}
    void touchCancelled(eng::Touch*) override {}

    // The lines not shown yet.
    const std::vector<Line>& getLines() const { return lines; }

private:
    void nextLine();
    std::vector<Line> lines;
    // Enter shows the next line as a tap does.
    eng::ModalKeys keys{[this] { nextLine(); }};
};
