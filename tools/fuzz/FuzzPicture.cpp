// Pictures as the texture cache decodes them: PNG, JPEG and the sprite
// sheets' pages (PNGs), header check first, then the decoder.

#include "FuzzTarget.h"
#include "engine/core/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::Image picture;
    if (!picture.initWithEncodedData(data, size)) return 0;
    // A decoded picture is whole: every pixel can be read.
    const eng::Image::Pixel corner = picture.pixelAt(picture.width() - 1, picture.height() - 1);
    return corner.a & 0;
}
