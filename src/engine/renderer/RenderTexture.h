// An off-screen target cameras and passes draw into and shaders sample: RGBA8 colour in a texture,
// with a 16-bit depth buffer or none. Temporary targets come from a pool keyed by size and depth, so
// passes that need one per frame reuse the same GL objects. Needs a current GL context; main thread only.
#pragma once
#include <memory>
#include <string>

namespace engine {

class RenderTexture {
public:
    RenderTexture(int width, int height, int depth = 0); // depth 0 or 16 bits
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    std::string name;
    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }
    unsigned framebuffer() const { return fbo_; }
    unsigned colorTexture() const { return color_; }
    // Binds the framebuffer with a viewport over all of it.
    void Bind() const;

    // The target pixel reads come from (the screen's frame when none).
    static const std::shared_ptr<RenderTexture>& active();
    static void SetActive(std::shared_ptr<RenderTexture> target);

    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depth = 0);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& target);
    static int pooledCount();
    // Frees every pooled target and the active one; done before the GL context goes.
    static void ReleaseAll();

private:
    int width_, height_, depth_;
    unsigned fbo_ = 0, color_ = 0, depthBuffer_ = 0;
};

} // namespace engine
