/*
 * Parses a plist sheet and collects the key names of its frames dictionary. A sheet without that
 * dictionary is refused with a reason, while missing metadata is no error and only leaves the
 * picture name empty.
 */
#include "engine/scenefile/SheetFrames.h"

#include "engine/core/Plist.h"

namespace eng {

std::optional<SheetFrames> readSheetFrames(std::string_view plist, std::string& error) {
    PlistValue root;
    if (!parsePlist(std::string(plist), root, error)) return std::nullopt;
    if (!root.isDict() || !root["frames"].isDict()) {
        error = "no \"frames\" dictionary";
        return std::nullopt;
    }
    SheetFrames sheet;
    for (const auto& name : root["frames"].keys()) sheet.frames.insert(name);
    const PlistValue& meta = root["metadata"];
    if (meta.isDict()) {
        sheet.texture = meta["realTextureFileName"].text();
        if (sheet.texture.empty()) sheet.texture = meta["textureFileName"].text();
    }
    return sheet;
}

}  // namespace eng
