// An off-screen target cameras and passes draw into and shaders sample: the render device's framebuffer
// (RGBA8 colour in a texture, with a 16-bit depth buffer or none) under a name scripts see. Temporary
// targets come from a pool keyed by size and depth, so passes that need one per frame reuse the same GL
// objects. Needs a current GL context; main thread only.
#pragma once
#include <memory>
#include <string>

#include "engine/renderer/RenderDevice.h"

namespace engine {

class RenderTexture {
public:
    RenderTexture(int width, int height, int depth = 0) : framebuffer_(width, height, depth) {} // depth 0 or 16 bits
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    std::string name;
    int width() const { return framebuffer_.width(); }
    int height() const { return framebuffer_.height(); }
    int depth() const { return framebuffer_.depthBits(); }
    const render::Framebuffer& framebuffer() const { return framebuffer_; }

    // The target pixel reads come from (the screen's frame when none).
    static const std::shared_ptr<RenderTexture>& active();
    static void SetActive(std::shared_ptr<RenderTexture> target);

    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depth = 0);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& target);
    static int pooledCount();
    // Frees every pooled target and the active one; done before the GL context goes.
    static void ReleaseAll();

private:
    render::Framebuffer framebuffer_;
};

} // namespace engine
