#pragma once
// Plays an animated scene file of the round screen: the built node (not yet
// added anywhere) and, when a target and call-back are given, the call-back
// on the target once the file's animation has run its length.

#include <string>

#include "engine/base/Ref.h"

namespace eng {
class Node;
}

eng::Node* createRoundEffect(const std::string& file, eng::Node* target = nullptr,
                             eng::SEL_CallFunc callback = nullptr);

// The same, removing itself from its parent once its animation has run.
eng::Node* createPassingRoundEffect(const std::string& file);
