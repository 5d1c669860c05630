#pragma once
// Small helpers every dialog uses: pictures that may be missing, labels in
// the game's font, and the pop-in of hidden buttons.

#include <string>

#include "engine/core/Geometry.h"

namespace eng {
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

// The text under `key` of the language file.
std::string dialogText(const std::string& key);
