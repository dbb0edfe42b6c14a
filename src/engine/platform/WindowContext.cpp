#include <SDL2/SDL.h>

#include <stdexcept>

#include "engine/renderer/GlContext.h"
#include "engine/renderer/RenderDevice.h"
#include "engine/platform/WindowInput.h"

namespace engine::render {
namespace {

// An SDL2 window with a GLES 3.0 context; its keyboard and mouse feed the engine's input.
class WindowContext : public GlContext {
public:
    WindowContext(const std::string& title, int width, int height) : input_(height) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL);
        if (!window_) {
            SDL_Quit();
            throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            SDL_DestroyWindow(window_);
            SDL_Quit();
            throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
        }
    }
    ~WindowContext() override {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    bool windowed() const override { return true; }

    void Present(RenderDevice& device, const Framebuffer& frame) override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        device.PresentToWindow(frame, w, h);
        SDL_GL_SwapWindow(window_);
    }

    bool PumpEvents() override {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (!input_.Handle(e)) return false;
        return true;
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    WindowInput input_;
};

} // namespace

std::unique_ptr<GlContext> GlContext::CreateWindow(const std::string& title, int width, int height) {
    return std::make_unique<WindowContext>(title, width, height);
}

} // namespace engine::render
