/*
 * Builds a placed picture and gives it its tilt, unless its item has to stay upright.
 */
#include "round/FindNode.h"

#include "data/Item.h"
#include "round/SpecialItems.h"
#include "data/T_String.h"

FindNode::FindNode(int const& layer_, int const& id_, Item* item_)
    : id(id_), layer(layer_), item(item_), rotation(0.0f), alive(true), keep(false) {}

bool FindNode::isNeverRotated(Item const* item) {
    if (item == nullptr) return false;
    return SpecialItems::isNeverRotated(item->id);
}

void FindNode::setRotation(bool turned) {
    if (isNeverRotated(item)) return;
    if (!turned) {
        rotation = 0.0f;
    } else {
        // With the lean added below, a turned picture ends at 255 to 285 or 75 to 105 degrees.
        rotation = T_String::irand(0, 1) == 0 ? 270.0f : 90.0f;
    }
    rotation += static_cast<float>(T_String::irand(-15, 15));
}
