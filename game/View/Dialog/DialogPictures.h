#pragma once
// Small helpers every dialog uses: pictures that may be missing, labels in
// the game's font, and the pop-in of hidden buttons.

#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Geometry.h"

namespace eng {
class ActionInterval;
class LabelTTF;
class Node;
class Sprite;
}

// The picture, or an empty sprite (size 0) when the file cannot be read: a
// missing picture is logged by the loader and the dialog goes on.
eng::Sprite* dialogPicture(const std::string& file);

// A label in "fonts/cartoon.ttf"; never null (an empty label when the font
// cannot be used).
eng::LabelTTF* dialogLabel(const std::string& text, float size, const eng::Color3B& colour = eng::Color3B(255, 255, 255));

// Pops in every button of the menu that is not visible yet.
void popInHiddenButtons(eng::Node* menu);

// The standard entrance of a panel: 0.16 s to `via`, the hidden buttons pop
// in (`showButtons` on `dialog`, when given), an elastic 0.6 s to `rest`,
// then `then` (when given).
eng::ActionInterval* dialogEntrance(const eng::Vec2& via, const eng::Vec2& rest, eng::Ref* dialog,
                                    eng::SEL_CallFunc showButtons, eng::SEL_CallFunc then = nullptr);

// The text under `key` of the language file.
std::string dialogText(const std::string& key);
