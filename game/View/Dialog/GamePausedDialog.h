#pragma once
// The round is paused: the pass conditions, continue (event 4) or end the
// round (event 29).

#include <string>
#include <vector>

#include "View/Dialog/BaseModeDialog.h"

namespace eng {
class Menu;
class Sprite;
}

class GamePausedDialog : public BaseModeDialog {
public:
    static GamePausedDialog* create();
    void initialize(const std::vector<std::string>& lines);
    void showMenuChaildDisplay();
    void ContinueGameBtnOnClick(eng::Ref* sender);
    void EndGameBtnOnClick(eng::Ref* sender);
    void removeFromParentT();

    eng::Sprite* getPanel() const { return panel; }
    eng::Menu* getMenu() const { return menu; }
    // The frames of the condition lines, in order.
    const std::vector<eng::Node*>& getLineFrames() const { return lineFrames; }

private:
    void leave(eng::Ref* sender);

    eng::Sprite* panel = nullptr;
    eng::Menu* menu = nullptr;
    std::vector<eng::Node*> lineFrames;
};
