// An OpenGL ES 3.0 context the renderer draws with: headless on Mesa's software rasteriser through the
// surfaceless EGL platform (the default), or in an SDL2 window. Frames are drawn into an offscreen
// framebuffer either way; a window only shows them.
#pragma once
#include <memory>
#include <string>

namespace engine::render {

class Framebuffer;
class RenderDevice;

class GlContext {
public:
    virtual ~GlContext() = default;
    // Shows the frame drawn into `frame` (nothing headless).
    virtual void Present(RenderDevice& device, const Framebuffer& frame) = 0;
    // Window events (close, pointer); false once the window asked to close.
    virtual bool PumpEvents() { return true; }
    virtual bool windowed() const { return false; }

    // Throws std::runtime_error with the reason when no context can be made.
    static std::unique_ptr<GlContext> CreateHeadless();
    static std::unique_ptr<GlContext> CreateWindow(const std::string& title, int width, int height);
};

} // namespace engine::render
