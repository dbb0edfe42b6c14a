// Turns the SDL window's events into the engine's input: the arrow keys and W/A/S/D hold the axes
// "Horizontal" and "Vertical", Escape (or the back key), A and D go down for Input::GetKeyDown, the
// pointer and its buttons feed Input's mouse and the UI's event system, and I/J/K/L tilt the device by
// one g while held, so shakes can be tried at a desk.
#pragma once
#include <bitset>

union SDL_Event;

namespace engine {

class WindowInput {
public:
    // The window's height in points: SDL counts rows from the top, the engine from the bottom.
    explicit WindowInput(int height) : height_(height) {}
    // False when the window asks to close.
    bool Handle(const SDL_Event& event);

private:
    void Key(int scancode, int keycode, bool down, bool repeat);
    // The axes and the tilt from the keys held now; each only when one of its keys was involved, so
    // values others set (a joystick's axes, a sensor's tilt) stay until the keyboard is used.
    void Steer();
    void Tilt();
    bool Held(int scancode) const { return held_.test(static_cast<std::size_t>(scancode)); }

    int height_;
    std::bitset<512> held_; // by scancode: where a key sits, whatever the keyboard's layout
};

} // namespace engine
