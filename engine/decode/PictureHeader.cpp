/*
 * Reads picture sizes straight from PNG and JPEG header bytes, and checks claims against limits,
 * without decoding pixels. The size lookup tries PNG first, then walks JPEG segments; the PNG
 * chunk check relies on the same header test before following chunk lengths. Each read is preceded
 * by a bounds check, since the lengths come from the data itself.
 */
#include "engine/decode/PictureHeader.h"

#include <cstdint>
#include <cstring>

namespace eng {

namespace {

unsigned bigEndian16(const std::uint8_t* p) { return (unsigned(p[0]) << 8) | p[1]; }
unsigned long bigEndian32(const std::uint8_t* p) {
    // Widened before shifting, as a byte of 0x80 or more shifted by 24 would overflow an int.
    // Bytes 00 00 07 BC give 1980.
    return (static_cast<unsigned long>(p[0]) << 24) | (static_cast<unsigned long>(p[1]) << 16) |
           (static_cast<unsigned long>(p[2]) << 8) | p[3];
}

std::optional<PictureSize> pngSize(const std::uint8_t* p, std::size_t n) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes cover the signature (8), the chunk length and type (4 each), and the width and
    // height (4 each).
    if (n < 24 || std::memcmp(p, signature, 8) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0) return std::nullopt;
    return PictureSize{static_cast<long long>(bigEndian32(p + 16)), static_cast<long long>(bigEndian32(p + 20))};
}

// Walks the JPEG's marker segments to its first frame header (SOF0-SOF15,
// leaving out DHT, JPG and DAC, which share the range).
std::optional<PictureSize> jpegSize(const std::uint8_t* p, std::size_t n) {
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return std::nullopt;
    std::size_t at = 2;
    // Four bytes hold a marker and its length, so both can be read inside the loop.
    while (at + 4 <= n) {
        if (p[at] != 0xFF) return std::nullopt;
        const std::uint8_t marker = p[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        const std::size_t length = bigEndian16(p + at + 2);
        // The length counts its own two bytes; anything smaller is damaged.
        if (length < 2) return std::nullopt;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // After the marker come length (2), precision (1), height (2) and width (2): nine
            // bytes in all, with height before width.
            if (length < 7 || at + 9 > n) return std::nullopt;
            return PictureSize{static_cast<long long>(bigEndian16(p + at + 7)),
                               static_cast<long long>(bigEndian16(p + at + 5))};
        }
        if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // image data before any frame header
        // A segment at 2 with length 16 puts the next marker at 20.
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureSize> pictureSizeFromHeader(const void* bytes, std::size_t length) {
    if (!bytes) return std::nullopt;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    if (auto png = pngSize(p, length)) return png;
    return jpegSize(p, length);
}

std::string pngChunkProblem(const void* bytes, std::size_t length) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    if (!p || !pngSize(p, length)) return "";
    std::size_t at = 8;
    while (at + 12 <= length) {
        const unsigned long size = bigEndian32(p + at);
        const std::string type(reinterpret_cast<const char*>(p + at + 4), 4);
        // The loop condition keeps this subtraction from wrapping, while adding `size` to `at`
        // might. In a 100-byte file, a chunk at 33 may claim at most 55 bytes.
        if (size > length - at - 12)
            return "its " + type + " chunk claims " + std::to_string(size) + " bytes, more than the file holds";
        if (type == "IEND") return "";
        at += 12 + size;
    }
    return "";
}

std::string PictureLimits::refusal(const PictureSize& size) const {
    const std::string claimed = std::to_string(size.width) + " x " + std::to_string(size.height) + " pixels";
    if (size.width <= 0 || size.height <= 0) return "it claims " + claimed;
    if (maxSide > 0 && (size.width > maxSide || size.height > maxSide))
        return "it is " + claimed + ", more than the " + std::to_string(maxSide) + "-pixel side the renderer can hold";
    // Height is above zero by now, so the division is valid. At height 5000 the budget of 16777216
    // allows a width up to 3355.
    if (size.width > PIXEL_BUDGET / size.height)  // divided: a header's sides multiplied can pass any integer
        return "it is " + claimed + ", more than the " + std::to_string(PIXEL_BUDGET) + " pixels a picture may have";
    return "";
}

}  // namespace eng
