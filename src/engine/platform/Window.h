// The desktop window (SDL2), made for a GLES 3.0 context to draw in, and the event source of the
// frame's input: its keyboard and mouse go through WindowInput when the player pumps it. Main thread only.
#pragma once
#include <string>

#include "engine/platform/EventSource.h"
#include "engine/platform/WindowInput.h"

struct SDL_Window;

namespace engine {

class Window : public EventSource {
public:
    Window(const std::string& title, int width, int height); // throws std::runtime_error with SDL's reason
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool Pump() override;
    SDL_Window* handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    WindowInput input_;
};

} // namespace engine
