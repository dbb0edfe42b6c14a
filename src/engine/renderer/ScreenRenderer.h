// Draws the screen each frame when something on it changed: the cameras in depth order (the first one
// clears to its background; cameras with a target texture draw there instead), then the canvases. An
// unchanged screen without world renderers costs no draw call. Frames go to an offscreen framebuffer the size of
// the screen, which a window shows and screenshots read.
#pragma once
#include <memory>
#include <string>

#include "engine/renderer/CanvasBatcher.h"
#include "engine/renderer/GlContext.h"
#include "engine/renderer/RenderDevice.h"
#include "engine/renderer/ShaderLibrary.h"
#include "engine/renderer/CameraRenderer.h"

namespace engine::render {

class ScreenRenderer {
public:
    explicit ScreenRenderer(std::unique_ptr<GlContext> context);
    ~ScreenRenderer();

    // The renderer alive on this thread, if any (the last one made).
    static ScreenRenderer* current();

    // Redraws when needed; true when it drew.
    bool Render();
    // Draws one camera now into its target texture (or the frame).
    void RenderCamera(const Camera& camera);
    // The last frame, rows from the top.
    std::shared_ptr<Texture> Screenshot();
    // The whole screen drawn again at `superSize` times its resolution, rows from the top.
    std::shared_ptr<Texture> Screenshot(int superSize);
    // The framebuffer of the frame (made at screen size when missing).
    const Framebuffer& frame();
    // Writes the last frame as PNG; false (and the reason logged) when it cannot.
    bool SaveScreenshot(const std::string& path);
    // Writes a picture as a PNG file in its format; false (and the reason logged) when it cannot.
    static bool SavePng(const Texture& picture, const std::string& path);

    RenderDevice& device() { return *device_; }
    ShaderLibrary& shaders() { return *shaders_; }
    GlContext& context() { return *context_; }
    int drawCallsLastFrame() const { return drawCalls_; }
    std::int64_t framesDrawn() const { return framesDrawn_; }
    const CanvasBatcher& batcher() const { return *batcher_; }

private:
    // The screen cameras and the canvases into `target`, which shows `screen` pixels of the screen.
    void DrawScene(const std::vector<ui::Canvas*>& canvases, const Framebuffer& target, Vector2 screen);

    std::unique_ptr<GlContext> context_;
    std::unique_ptr<RenderDevice> device_;
    std::unique_ptr<ShaderLibrary> shaders_;
    std::unique_ptr<CanvasBatcher> batcher_;
    std::unique_ptr<CameraRenderer> cameras_;
    std::unique_ptr<Framebuffer> target_;
    std::vector<ui::Canvas*> lastCanvases_;
    Color lastBackground_{-1, -1, -1, -1};
    bool gizmosDrawn_ = false;
    int drawCalls_ = 0;
    std::int64_t framesDrawn_ = 0;
};

} // namespace engine::render
