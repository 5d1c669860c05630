#pragma once
// What the scene-file checker needs to know of a sprite sheet (.plist):
// the names of its frames and the picture they are cut from. The sheets
// themselves are loaded by the sprite-frame cache.

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace eng {

struct SheetFrames {
    std::set<std::string> frames;
    std::string texture;  // the atlas picture as named in the metadata (may be empty)
};

// Reads the frame names of a plist sheet; on failure returns nothing and
// says why in `error`.
std::optional<SheetFrames> readSheetFrames(std::string_view plist, std::string& error);

}  // namespace eng
