/*
 * Opens an SDL2 window with an OpenGL ES context, shows finished frames in it and turns SDL events
 * into engine input. A frame drawn into a framebuffer object reaches the window through Present,
 * while PumpEvents drains the SDL queue into Input's static state and, when there is one, the
 * current UI event system. The class is local to this source, so callers get it from
 * GlContext::CreateWindow and use it through the base interface.
 */
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <stdexcept>

#include "engine/Input.h"
#include "engine/render/GlContext.h"
#include "engine/ui/EventSystem.h"

namespace engine::render {
namespace {

// An SDL2 window with a GLES 3.0 context; mouse input goes to the UI's event system.
class WindowContext : public GlContext {
public:
    WindowContext(const std::string& title, int width, int height) : height_(height) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
        // SDL applies these attributes when it creates the window and the context, so they have to
        // be set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_OPENGL);
        // A destructor does not run for an object whose constructor throws, so each failure branch
        // undoes the earlier steps itself.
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

    void Present(unsigned fbo, int width, int height) override {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        // Stretches the frame over the whole drawable, whatever its size: a 640x360 frame fills a
        // 1280x720 window, with linear filtering.
        glBlitFramebuffer(0, 0, width, height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        // GL_FRAMEBUFFER sets the read and the draw binding together, so later drawing goes to
        // `fbo` again and not to the window.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        SDL_GL_SwapWindow(window_);
    }

    // Handles queued events until none are left and returns true; a quit event returns false at
    // once, leaving the events behind it in the queue.
    bool PumpEvents() override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            auto* events = ui::EventSystem::current();
            // SDL counts rows from the top, the UI from the bottom.
            auto at = [&](int x, int y) { return Vector2{static_cast<float>(x), static_cast<float>(height_ - y)}; };
            switch (e.type) {
            case SDL_QUIT: return false;
            case SDL_MOUSEBUTTONDOWN:
                Input::SetMouseButton(MouseButton(e.button.button), true);
                if (events && e.button.button == SDL_BUTTON_LEFT) events->PointerDown(at(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                Input::SetMouseButton(MouseButton(e.button.button), false);
                if (events && e.button.button == SDL_BUTTON_LEFT) events->PointerUp(at(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                Input::SetMousePosition(at(e.motion.x, e.motion.y));
                if (events) events->PointerMove(at(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL:
                if (events) {
                    int x = 0, y = 0;
                    SDL_GetMouseState(&x, &y);
                    events->Scroll(at(x, y), Vector2{static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: Tilt(e.key.keysym.sym, e.type == SDL_KEYDOWN); break;
            default: break;
            }
        }
        return true;
    }

private:
    // SDL numbers the buttons left 1, middle 2, right 3, while Input is given left 0, right 1,
    // middle 2. Other buttons are passed on as -1.
    static int MouseButton(int sdlButton) {
        return sdlButton == SDL_BUTTON_LEFT     ? 0
               : sdlButton == SDL_BUTTON_RIGHT  ? 1
               : sdlButton == SDL_BUTTON_MIDDLE ? 2
                                                : -1;
    }
    // The arrow keys tilt the device by one g along x or y while held, so shakes can be tried at a desk.
    static void Tilt(SDL_Keycode key, bool down) {
        // Starting from the current value lets the two axes combine: up and then left, both held,
        // give x = -1 and y = 1. The axis is assigned, not added to, so key repeats do not build
        // up.
        Vector3 a = Input::acceleration();
        float g = down ? 1.0f : 0.0f;
        switch (key) {
        case SDLK_LEFT: a.x = -g; break;
        case SDLK_RIGHT: a.x = g; break;
        case SDLK_UP: a.y = g; break;
        case SDLK_DOWN: a.y = -g; break;
        default: return;
        }
        Input::SetAcceleration(a);
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    // The height asked for at creation, which flips rows: at 720, SDL's row 20 becomes y = 700.
    int height_;
};

} // namespace

std::unique_ptr<GlContext> GlContext::CreateWindow(const std::string& title, int width, int height) {
    return std::make_unique<WindowContext>(title, width, height);
}

} // namespace engine::render
