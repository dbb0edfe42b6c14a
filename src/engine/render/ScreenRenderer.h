// Draws the screen each frame when something on it changed: the main camera's background, then the
// canvases. An unchanged screen costs no draw call. Frames go to an offscreen framebuffer the size of
// the screen, which a window shows and screenshots read.
#pragma once
#include <memory>
#include <string>

#include "engine/render/CanvasBatcher.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ShaderLibrary.h"

namespace engine::render {

class ScreenRenderer {
public:
    explicit ScreenRenderer(std::unique_ptr<GlContext> context);
    ~ScreenRenderer();

    // Redraws when needed; true when it drew.
    bool Render();
    // The last frame, rows from the top.
    std::shared_ptr<Texture> Screenshot();
    // Writes the last frame as PNG; false (and the reason logged) when it cannot.
    bool SaveScreenshot(const std::string& path);

    RenderDevice& device() { return *device_; }
    ShaderLibrary& shaders() { return *shaders_; }
    GlContext& context() { return *context_; }
    int drawCallsLastFrame() const { return drawCalls_; }
    std::int64_t framesDrawn() const { return framesDrawn_; }
    const CanvasBatcher& batcher() const { return *batcher_; }

private:
    std::unique_ptr<GlContext> context_;
    std::unique_ptr<RenderDevice> device_;
    std::unique_ptr<ShaderLibrary> shaders_;
    std::unique_ptr<CanvasBatcher> batcher_;
    std::unique_ptr<Framebuffer> target_;
    std::vector<ui::Canvas*> lastCanvases_;
    Color lastBackground_{-1, -1, -1, -1};
    int drawCalls_ = 0;
    std::int64_t framesDrawn_ = 0;
};

} // namespace engine::render
