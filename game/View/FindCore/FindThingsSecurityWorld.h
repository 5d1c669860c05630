#pragma once
// One luggage bag on the security belt: the box picture and the views of
// the pictures of one board layer of the round.

#include <map>

#include "engine/base/Array.h"
#include "engine/core/Layer.h"

struct FindNode;

class FindThingsSecurityWorld : public eng::Layer {
public:
    static constexpr int BOX_TAG = 99;

    static FindThingsSecurityWorld* create(std::map<int, FindNode>& layerNodes);
    explicit FindThingsSecurityWorld(std::map<int, FindNode>& layerNodes);
    ~FindThingsSecurityWorld() override;
    bool init() override;

    eng::Array* getThingsArr() const { return things; }

private:
    std::map<int, FindNode>& layerNodes;
    eng::Array* things = nullptr;  // retained
};
