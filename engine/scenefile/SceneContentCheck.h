#pragma once
// Checks that everything a parsed scene file names is there: pictures, fonts,
// bitmap-font descriptors and their pages, sprite sheets and their frames.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scenefile/SceneDocument.h"

namespace eng {

struct SceneContentLookup {
    // The whole file at a content path, or nothing when it is not there.
    std::function<std::optional<std::string>(const std::string& path)> read;
    // Whether a file is there, without reading it; `read` is used when unset.
    std::function<bool(const std::string& path)> exists;
};

// Problems as "FILE: PLACE: WHAT" lines; empty when everything is found.
std::vector<std::string> checkSceneContent(const SceneDocument& doc, const std::string& fileName,
                                           const SceneContentLookup& lookup);

}  // namespace eng
