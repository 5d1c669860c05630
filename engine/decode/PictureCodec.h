#pragma once
// The engine's picture decoder and encoder (SDL_image underneath; nothing of
// it shows here). Touches no drawing device, so it may run on a worker thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng::codec {

struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha, rows top to bottom
};

// PNG and JPEG, the formats the game's pictures come in. False, with the
// decoder's reason in `error`, when the bytes are not such a picture.
bool decodePicture(const void* bytes, std::size_t length, DecodedPicture& out, std::string& error);

bool writePng(const std::uint8_t* rgba, int width, int height, const std::string& path);

}  // namespace eng::codec
