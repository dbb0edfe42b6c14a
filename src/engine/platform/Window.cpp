/*
 * Owns SDL's video subsystem together with one window, and passes SDL's events to WindowInput
 * whenever Pump is called.
 */
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include <stdexcept>

namespace engine {

Window::Window(const std::string& title, int width, int height) : input_(height) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
    // The context's kind is chosen before the window is made.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL);
    if (!window_) {
        // A constructor that throws gets no destructor call, so SDL is shut down here.
        SDL_Quit();
        throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
    }
}

Window::~Window() {
    // The window goes first, while SDL is still running.
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool Window::Pump() {
    SDL_Event e;
    // Empties the queue in one call; a request to close returns at once, leaving later events
    // unread.
    while (SDL_PollEvent(&e))
        if (!input_.Handle(e)) return false;
    return true;
}

} // namespace engine
