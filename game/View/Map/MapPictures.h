#pragma once
// The map's largest pictures, which the loading screen and the intro scene
// load ahead of the map.

#include <string>
#include <vector>

namespace MapPictures {

// The theme panels, in theme order.
std::vector<std::string> themePanels();
// The far mountains.
std::vector<std::string> mountains();

}  // namespace MapPictures
