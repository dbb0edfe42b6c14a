/*
 * Ties a GL context to the desktop window: GlContext::CreateWindow makes it, and Present copies a
 * finished frame to the window and shows it.
 */
#include <SDL2/SDL.h>

#include <stdexcept>

#include "engine/platform/Window.h"
#include "engine/renderer/GlContext.h"
#include "engine/renderer/RenderDevice.h"

namespace engine::render {
namespace {

// A GLES 3.0 context in the desktop window; frames are copied onto the window's own framebuffer.
class WindowContext : public GlContext {
public:
    explicit WindowContext(Window& window) : window_(window) {
        // Takes the GLES attributes that Window set before creating its SDL window.
        context_ = SDL_GL_CreateContext(window_.handle());
        if (!context_) throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
    }
    ~WindowContext() override { SDL_GL_DeleteContext(context_); }

    void Present(RenderDevice& device, const Framebuffer& frame) override {
        int w = 0, h = 0;
        // Asked at each present, in pixels, which can differ from the window's size in points.
        SDL_GL_GetDrawableSize(window_.handle(), &w, &h);
        device.PresentToWindow(frame, w, h);
        SDL_GL_SwapWindow(window_.handle());
    }

private:
    // Not owned: the window must outlive this context, since its destructor shuts SDL down.
    Window& window_;
    SDL_GLContext context_ = nullptr;
};

} // namespace

std::unique_ptr<GlContext> GlContext::CreateWindow(Window& window) { return std::make_unique<WindowContext>(window); }

} // namespace engine::render
