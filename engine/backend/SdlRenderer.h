#pragma once
// The renderer on SDL's 2D renderer: an accelerated one for the window, the
// software one drawing into a surface for headless runs. Backend-only header.

#include <SDL.h>

#include <map>
#include <memory>

#include "engine/core/Renderer.h"

namespace eng {

class SdlRenderer : public Renderer {
public:
    // Takes ownership of `renderer` (and of `surface`, the headless canvas).
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, bool presentsToWindow);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // An offscreen software renderer of the given pixel size; null on failure.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height, std::string& error);

    SDL_Renderer* sdl() const { return renderer_; }
    // The SDL texture behind a device texture of this renderer (null if none).
    SDL_Texture* sdlTexture(GpuTexture* texture) const;

    // SDL's draw call for a batch, shared with the benchmark's baseline.
    static bool drawBatch(SDL_Renderer* renderer, SDL_Texture* texture, const DeviceVertex* vertices, int vertexCount,
                          const int* indices, int indexCount);
    static bool drawBatch(SDL_Renderer* renderer, SDL_Texture* texture, const std::vector<DeviceVertex>& vertices,
                          const std::vector<int>& indices) {
        return drawBatch(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                         static_cast<int>(indices.size()));
    }

protected:
    std::unique_ptr<GpuTexture> deviceCreateTexture(int w, int h, const std::uint8_t* rgba) override;
    std::unique_ptr<GpuTexture> deviceCreateTargetTexture(int w, int h) override;
    bool deviceUpdateTexture(GpuTexture& texture, const PixelRect& area, const std::uint8_t* rgba, int pitch) override;
    void deviceSetTextureSmooth(GpuTexture& texture, bool smooth) override;
    int deviceMaxTextureSize() const override;
    bool deviceReadPixels(const PixelRect& area, std::vector<std::uint8_t>& rgba) override;
    void devicePresent() override;
    void submit(GpuTexture* texture, BlendFunc blend, const DeviceVertex* vertices, int vertexCount, const int* indices,
                int indexCount) override;
    void deviceSetTarget(GpuTexture* target) override;
    void deviceSetClip(const PixelRect* clip) override;
    void deviceClear(Color4B color, const PixelRect* area) override;

private:
    SDL_BlendMode blendMode(BlendFunc blend);

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    bool presents_;
    std::shared_ptr<bool> alive_;
    std::map<std::pair<int, int>, SDL_BlendMode> blendModes_;
    bool warnedBlend_ = false;
    bool warnedForeign_ = false;
};

}  // namespace eng
