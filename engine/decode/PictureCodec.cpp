/*
 * Converts between encoded picture files and plain RGBA bytes through SDL surfaces. Decoding picks
 * a loader from the leading bytes, converts whatever pixel format comes back to RGBA32, then
 * copies the rows out without padding. Encoding wraps the caller's pixels in a surface and saves
 * that to a file it opens itself.
 */
#include "engine/decode/PictureCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/base/WritableFile.h"

namespace eng::codec {

bool decodePicture(const void* bytes, std::size_t length, DecodedPicture& out, std::string& error) {
    // SDL takes the length as an int, so a larger one would not survive the cast below.
    if (!bytes || length == 0 || length > static_cast<std::size_t>(INT32_MAX)) {
        error = "no bytes";
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(length));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    // Only the formats the game's pictures come in: every other loader the
    // library carries (SVG, TGA, ...) is one more reader of outside bytes,
    // and fuzzing found one that leaks.
    SDL_Surface* loaded = nullptr;
    // The format checks put the stream back where it was, so the loader starts at the first byte.
    if (IMG_isPNG(rw)) {
        loaded = IMG_LoadPNG_RW(rw);
    } else if (IMG_isJPG(rw)) {
        loaded = IMG_LoadJPG_RW(rw);
    } else {
        SDL_RWclose(rw);
        error = "it is neither a PNG nor a JPEG picture";
        return false;
    }
    SDL_RWclose(rw);
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    // Covers a failed load and a failed conversion alike; `out` is still untouched here.
    if (!rgba) {
        error = IMG_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 4;
    out.rgba.assign(rowBytes * static_cast<std::size_t>(out.height), 0);
    SDL_LockSurface(rgba);
    for (int y = 0; y < out.height; ++y) {
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * rowBytes,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool writePng(const std::uint8_t* rgba, int width, int height, const std::string& path) {
    // The surface borrows `rgba` without copying, so it must hold width * height * 4 bytes. Saving
    // only reads them, hence the const_cast.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    // Not through a symbolic link put in the file's place.
    WritableFile file = openWritableFile(path, WriteMode::Replace);
    // SDL_FALSE leaves the FILE open when IMG_SavePNG_RW closes the stream, so it can still be
    // flushed below.
    SDL_RWops* out = file ? SDL_RWFromFP(file.get(), SDL_FALSE) : nullptr;
    bool ok = out && IMG_SavePNG_RW(surface, out, 1) == 0;
    // A write error may show only when buffered bytes go out. Testing `ok` first also keeps a null
    // FILE from reaching fflush.
    ok = ok && std::fflush(file.get()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace eng::codec
