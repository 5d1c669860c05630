#pragma once
// The start-up logo on white: it fades in, stays, fades out, and the start
// menu follows.

#include "View/Dialog/BaseModeDialog.h"

namespace eng {
class Scene;
}

class LogoDialog : public BaseModeDialog {
public:
    static LogoDialog* create();
    static eng::Scene* scene();
    bool init() override;

    void showTeam(eng::Node* node);
    void showStart(eng::Node* node);

    eng::Node* getLogo() const { return logo; }

private:
    eng::Node* logo = nullptr;  // a child while it shows
};
