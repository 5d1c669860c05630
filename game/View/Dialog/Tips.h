#pragma once
// A speech-bubble tip next to a button. The bubble's corner touches the
// button and it opens away from it; any tap anywhere closes it.

#include <string>

#include "View/Dialog/BaseModeDialog.h"

namespace eng {
class LabelTTF;
class Node;
}

class Tips : public BaseModeDialog {
public:
    static const std::string LEFT_TOP;      // "lefttop"
    static const std::string LEFT_BOTTOM;   // "leftbottom"
    static const std::string RIGHT_BOTTOM;  // "rightbottom"
    static const std::string RIGHT_TOP;     // "righttop"

    static Tips* create();
    void initialize(eng::Node* item, const std::string& text, const std::string& direction, float width);
    void pTipsShadeOnClose(eng::Ref* sender);

    eng::Node* getBubble() const { return bubble; }
    eng::LabelTTF* getLabel() const { return label; }
    // The label's box for a text w0 × h0 points on one line: one more line
    // for every `width` points of that line.
    static eng::Size labelBox(const eng::Size& oneLine, float width);

private:
    eng::Node* bubble = nullptr;
    eng::LabelTTF* label = nullptr;
};
