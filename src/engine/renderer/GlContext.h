// An OpenGL ES 3.0 context the renderer draws with: headless on Mesa's software rasteriser through the
// surfaceless EGL platform (the default), or in an SDL2 window. Frames are drawn into an offscreen
// framebuffer either way; a window only shows them.
#pragma once
#include <memory>

namespace engine {
class Window;
}

namespace engine::render {

class Framebuffer;
class RenderDevice;

class GlContext {
public:
    virtual ~GlContext() = default;
    // Shows the frame drawn into `frame` (nothing headless).
    virtual void Present(RenderDevice& device, const Framebuffer& frame) = 0;

    // Throws std::runtime_error with the reason when no context can be made.
    static std::unique_ptr<GlContext> CreateHeadless();
    // A context on the window, which must outlive it; the window's events are its own to pump.
    static std::unique_ptr<GlContext> CreateWindow(Window& window);
};

} // namespace engine::render
