/*
 * Draws the engine's vertex batches with an SDL renderer, either into a window or into a memory
 * surface. Textures are wrapped in objects that share a flag with the renderer that made them; the
 * flag tells whether that renderer still lives and also identifies it. Draw, update and target
 * calls check this before they touch an SDL texture. Blend settings are translated to SDL modes
 * once and then remembered.
 */
#include "engine/backend/SdlRenderer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/base/Log.h"

namespace eng {

// Vertex arrays are handed to SDL by a pointer cast, without copying. A change to either layout
// therefore has to stop the build here instead of garbling what is drawn.
static_assert(sizeof(DeviceVertex) == sizeof(SDL_Vertex), "DeviceVertex must match SDL_Vertex");
static_assert(offsetof(DeviceVertex, r) == offsetof(SDL_Vertex, color), "colour offset");
static_assert(offsetof(DeviceVertex, u) == offsetof(SDL_Vertex, tex_coord), "texture coordinate offset");

namespace {

// Owns one SDL texture and may outlive the renderer that made it. The shared flag is what lets the
// destructor tell whether the SDL texture still exists.
class SdlGpuTexture : public GpuTexture {
public:
    SdlGpuTexture(SDL_Texture* texture, int w, int h, bool target, std::shared_ptr<bool> alive)
        : GpuTexture(w, h, target), texture_(texture), alive_(std::move(alive)) {}
    ~SdlGpuTexture() override {
        // The renderer frees its textures itself when it goes first.
        if (*alive_) SDL_DestroyTexture(texture_);
    }
    SDL_Texture* sdl() const { return texture_; }
    // Compares which flag is shared, not its value, and each renderer has a flag of its own. As
    // the texture holds a reference, the flag's address cannot be reused by a later renderer while
    // the texture lives.
    bool belongsTo(const std::shared_ptr<bool>& alive) const { return alive_ == alive; }

private:
    SDL_Texture* texture_;
    std::shared_ptr<bool> alive_;
};

// Null passes through and means untextured drawing or the default target. The cast requires a
// texture made by this backend.
SDL_Texture* sdlOf(GpuTexture* t) { return t ? static_cast<SdlGpuTexture*>(t)->sdl() : nullptr; }

SDL_BlendFactor factor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero: return SDL_BLENDFACTOR_ZERO;
        case BlendFactor::One: return SDL_BLENDFACTOR_ONE;
        case BlendFactor::SrcColor: return SDL_BLENDFACTOR_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SrcAlpha: return SDL_BLENDFACTOR_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstColor: return SDL_BLENDFACTOR_DST_COLOR;
        case BlendFactor::OneMinusDstColor: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
        case BlendFactor::DstAlpha: return SDL_BLENDFACTOR_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
    }
    return SDL_BLENDFACTOR_ONE;
}

}  // namespace

// Takes ownership of both pointers; surface may be null when there is no memory picture to free.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, bool presentsToWindow)
    : renderer_(renderer), surface_(surface), presents_(presentsToWindow), alive_(std::make_shared<bool>(true)) {}

SdlRenderer::~SdlRenderer() {
    *alive_ = false;
    // Destroying the renderer also destroys its textures, so the flag is cleared first and
    // wrappers that die later leave theirs alone. The surface goes last because a software
    // renderer draws into it.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

// The software renderer draws straight into the surface, so no window is needed. If the renderer
// cannot be made, the surface is freed here because no object owns it yet.
std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height, std::string& error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("cannot make an offscreen picture: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        error = std::string("cannot make the software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(r, surface, false);
}

std::unique_ptr<GpuTexture> SdlRenderer::deviceCreateTexture(int w, int h, const std::uint8_t* rgba) {
    if (w <= 0 || h <= 0) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
        log("renderer: cannot make a %dx%d texture: %s", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    if (rgba) {
        SDL_UpdateTexture(t, nullptr, rgba, w * 4);
    } else {
        // SDL does not define the contents of a new texture, so a texture without pixels is filled
        // with transparent black. The size is widened before multiplying, since width times height
        // times 4 can exceed an int.
        std::vector<std::uint8_t> clear(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
        SDL_UpdateTexture(t, nullptr, clear.data(), w * 4);
    }
    return std::make_unique<SdlGpuTexture>(t, w, h, false, alive_);
}

std::unique_ptr<GpuTexture> SdlRenderer::deviceCreateTargetTexture(int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) {
        log("renderer: cannot make a %dx%d target: %s", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    // Start transparent.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    // Clearing needs the new texture as the target. The previous target is put back afterwards, so
    // a target made in the middle of a frame does not redirect the drawing that follows.
    SDL_SetRenderTarget(renderer_, t);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, previous);
    return std::make_unique<SdlGpuTexture>(t, w, h, true, alive_);
}

// pitch is the length of a source row in bytes, so rgba may point into a larger picture. False
// comes back for missing pixels, a texture of another renderer or a failed upload.
bool SdlRenderer::deviceUpdateTexture(GpuTexture& texture, const PixelRect& area, const std::uint8_t* rgba, int pitch) {
    if (!rgba || !static_cast<SdlGpuTexture&>(texture).belongsTo(alive_)) return false;
    SDL_Rect r{area.x, area.y, area.w, area.h};
    return SDL_UpdateTexture(sdlOf(&texture), &r, rgba, pitch) == 0;
}

// Resolves the texture through device() before the cast, and gives null instead of a pointer that
// belongs to another renderer.
SDL_Texture* SdlRenderer::sdlTexture(GpuTexture* texture) const {
    if (!texture) return nullptr;
    GpuTexture* device = texture->device();
    return static_cast<SdlGpuTexture*>(device)->belongsTo(alive_) ? sdlOf(device) : nullptr;
}

// The smaller limit is used so that a square of that side fits both ways. The result is 0 when the
// query fails or the driver reports 0 for either side.
int SdlRenderer::deviceMaxTextureSize() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return 0;
    return std::min(info.max_texture_width, info.max_texture_height);
}

void SdlRenderer::deviceSetTextureSmooth(GpuTexture& texture, bool smooth) {
    if (!static_cast<SdlGpuTexture&>(texture).belongsTo(alive_)) return;
    SDL_SetTextureScaleMode(sdlOf(&texture), smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

// Rows are packed without padding: an area of 10 by 5 gives 200 bytes with a pitch of 40. An empty
// area leaves rgba as it was, while a failed read has already resized it.
bool SdlRenderer::deviceReadPixels(const PixelRect& area, std::vector<std::uint8_t>& rgba) {
    if (area.w <= 0 || area.h <= 0) return false;
    rgba.assign(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h) * 4, 0);
    SDL_Rect r{area.x, area.y, area.w, area.h};
    return SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, rgba.data(), area.w * 4) == 0;
}

void SdlRenderer::devicePresent() {
    if (presents_) SDL_RenderPresent(renderer_);
}

// Looks the factor pair up in the cache first, then tries SDL's built-in modes, and composes a
// custom mode only for the pairs left over. The choice is stored even when it is the fallback, so
// each pair is worked out once per renderer.
SDL_BlendMode SdlRenderer::blendMode(BlendFunc blend) {
    auto key = std::make_pair(static_cast<int>(blend.src), static_cast<int>(blend.dst));
    auto it = blendModes_.find(key);
    if (it != blendModes_.end()) return it->second;
    using F = BlendFactor;
    SDL_BlendMode mode;
    if (blend == BlendFunc::ALPHA_NON_PREMULTIPLIED) {
        mode = SDL_BLENDMODE_BLEND;
    } else if (blend == BlendFunc::DISABLE) {
        mode = SDL_BLENDMODE_NONE;
    } else if (blend.dst == F::One && (blend.src == F::SrcAlpha || blend.src == F::One)) {
        mode = SDL_BLENDMODE_ADD;
    } else if ((blend.src == F::DstColor && blend.dst == F::Zero) || (blend.src == F::Zero && blend.dst == F::SrcColor)) {
        // Both pairs give source times destination: one scales the source by the destination, the
        // other the destination by the source. A source of 0.5 over 0.8 gives 0.4 either way.
        mode = SDL_BLENDMODE_MOD;
    } else if (blend.src == F::DstColor && blend.dst == F::OneMinusSrcAlpha) {
        mode = SDL_BLENDMODE_MUL;
    } else {
        // Anything else: ask the device; fall back to plain alpha blending.
        SDL_BlendMode custom = SDL_ComposeCustomBlendMode(factor(blend.src), factor(blend.dst), SDL_BLENDOPERATION_ADD,
                                                          factor(blend.src), factor(blend.dst), SDL_BLENDOPERATION_ADD);
        // Setting the mode on a one-pixel texture shows whether the driver supports it without
        // disturbing a texture in use. The warning is logged for the first unsupported pair only.
        SDL_Texture* probe = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
        bool ok = probe && SDL_SetTextureBlendMode(probe, custom) == 0;
        if (probe) SDL_DestroyTexture(probe);
        mode = ok ? custom : SDL_BLENDMODE_BLEND;
        if (!ok && !warnedBlend_) {
            log("renderer: this device cannot blend (%d, %d); using alpha blending", static_cast<int>(blend.src),
                static_cast<int>(blend.dst));
            warnedBlend_ = true;
        }
    }
    blendModes_[key] = mode;
    return mode;
}

// Sets no blend mode itself; the caller has to do that beforehand. The cast relies on the layout
// checks at the top.
bool SdlRenderer::drawBatch(SDL_Renderer* renderer, SDL_Texture* texture, const DeviceVertex* vertices, int vertexCount,
                            const int* indices, int indexCount) {
    return SDL_RenderGeometry(renderer, texture, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices,
                              indexCount) == 0;
}

void SdlRenderer::submit(GpuTexture* texture, BlendFunc blend, const DeviceVertex* vertices, int vertexCount,
                         const int* indices, int indexCount) {
    if (texture && !static_cast<SdlGpuTexture*>(texture)->belongsTo(alive_)) {
        // Made by a renderer that is gone (a texture kept across runs): its
        // pixels are lost, so draw nothing rather than touch freed memory.
        if (!warnedForeign_) log("renderer: a texture from an earlier renderer was drawn; skipped");
        warnedForeign_ = true;
        return;
    }
    SDL_BlendMode mode = blendMode(blend);
    SDL_Texture* t = sdlOf(texture);
    // SDL takes the blend mode from the texture when there is one and from the renderer's draw
    // state otherwise. It is set for every batch because one texture can be drawn with different
    // modes.
    if (t) {
        SDL_SetTextureBlendMode(t, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    if (!drawBatch(renderer_, t, vertices, vertexCount, indices, indexCount)) log("renderer: draw failed: %s", SDL_GetError());
}

// A target from another renderer is treated as null, which selects this renderer's default target.
void SdlRenderer::deviceSetTarget(GpuTexture* target) {
    if (target && !static_cast<SdlGpuTexture*>(target)->belongsTo(alive_)) target = nullptr;
    SDL_SetRenderTarget(renderer_, sdlOf(target));
}

// A null clip turns clipping off, which differs from an empty rectangle.
void SdlRenderer::deviceSetClip(const PixelRect* clip) {
    if (clip) {
        SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

void SdlRenderer::deviceClear(Color4B color, const PixelRect* area) {
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    if (!area) {
        SDL_RenderClear(renderer_);
        return;
    }
    // Without blending the fill replaces the pixels, alpha included; blended, a fully transparent
    // colour would change nothing. The mode left behind does no harm to later batches, since
    // submit sets its own before each untextured draw.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_Rect r{area->x, area->y, area->w, area->h};
    SDL_RenderFillRect(renderer_, &r);
}

}  // namespace eng
