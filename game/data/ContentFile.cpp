/*
 * Fetches a file's bytes through FileUtils. A failed read comes back as an empty string, so
 * callers cannot tell it from a file that is really empty.
 */
#include "data/ContentFile.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

std::string readContentFile(const std::string& relativePath) {
    auto& files = eng::FileUtils::getInstance();
    auto bytes = files.getFileData(relativePath);
    if (!bytes) {
        eng::log("content file %s cannot be read (looked for %s); using it as empty",
                 relativePath.c_str(), files.fullPathForFilename(relativePath).c_str());
        return {};
    }
    return *bytes;
}
