#pragma once
// The root of what is on screen. Fills the design area, placed by its
// lower-left corner.

#include "engine/core/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    Scene();
    bool init() override;
};

}  // namespace eng
