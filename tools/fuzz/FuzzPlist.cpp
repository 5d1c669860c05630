// Sprite sheets: the plist reader, then the frames as the sprite-frame cache
// takes them from a sheet, on a small picture of its own.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "FuzzTarget.h"
#include "engine/base/FileUtils.h"
#include "engine/core/Image.h"
#include "engine/core/Plist.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/Texture2D.h"

namespace {

// Set up once per process and shared by all inputs: a scratch folder named after the process id,
// so parallel runs do not overwrite each other's file, and one texture.
struct Sheet {
    Sheet() {
        dir = std::filesystem::temp_directory_path() / ("sharpeyes-fuzz-plist-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        eng::FileUtils::getInstance().setSearchPaths({dir.string()});
        eng::Image image;
        // 64 * 64 pixels at four bytes each, 16384 bytes.
        std::string pixels(64 * 64 * 4, '\x7f');
        image.initWithRawData(reinterpret_cast<const std::uint8_t*>(pixels.data()), 64, 64);
        texture = eng::Texture2D::createWithImage(image);
        // Takes a reference of its own, since the texture has to last across all inputs.
        if (texture) texture->retain();
    }
    ~Sheet() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    eng::Texture2D* texture = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Sheet sheet;
    const std::string xml = fuzz::text(data, size);
    eng::PlistValue root;
    std::string error;
    // The result is not looked at: text that fails to parse still goes on to the frame cache.
    eng::parsePlist(xml, root, error);

    // The cache takes a file name, so the input is written out, replacing the previous one.
    std::FILE* f = std::fopen((sheet.dir / "fuzz.plist").c_str(), "wb");
    if (!f) return 0;
    std::fwrite(xml.data(), 1, xml.size(), f);
    std::fclose(f);
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile("fuzz.plist", sheet.texture);
    // Drops this input's frames so they do not carry over into the next.
    frames.removeSpriteFrames();
    return 0;
}
