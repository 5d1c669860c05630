#pragma once
// What a picture says about itself before it is decoded: a PNG's or a
// JPEG's width and height from its header. A picture is refused on that
// alone when it claims more than the game can hold (a 68-byte PNG claiming
// 20000 x 20000 pixels would otherwise take gigabytes before the decoder
// gives up).

#include <cstddef>
#include <optional>
#include <string>

namespace eng {

struct PictureSize {
    long long width = 0;
    long long height = 0;
};

// The size in a PNG's IHDR or a JPEG's frame header; nothing for any other
// format, or for a header too short or damaged to say.
std::optional<PictureSize> pictureSizeFromHeader(const void* bytes, std::size_t length);

// For a PNG, "" when every chunk lies within the bytes, else what is wrong:
// a chunk that claims more bytes than the file holds keeps the decoder
// reading past the end for a very long time (found by fuzzing). "" for any
// other format.
std::string pngChunkProblem(const void* bytes, std::size_t length);

// The largest picture the game decodes: each side within the renderer's
// texture limit (0 when it has none) and all of it within a pixel budget far
// above the largest shipped picture (1980 x 720) and well below what would
// strain memory (4 bytes a pixel once decoded).
struct PictureLimits {
    static constexpr long long PIXEL_BUDGET = 4096LL * 4096;
    int maxSide = 0;

    // "" when a picture of that size may be decoded, else why not.
    std::string refusal(const PictureSize& size) const;
};

}  // namespace eng
