/*
 * Sorts SDL events into Input's state and the UI event system, which may be absent. Key events
 * take two paths: a fresh press is reported once by the letter it types, while held_ tracks
 * physical keys, from which Steer and Tilt recompute the axes and the acceleration. Handle returns
 * false only for a request to quit.
 */
#include "engine/platform/WindowInput.h"

#include <SDL2/SDL.h>

#include "engine/platform/Input.h"
#include "engine/uikit/EventSystem.h"

namespace engine {
namespace {

constexpr SDL_Scancode SteeringKeys[] = {SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN,
                                         SDL_SCANCODE_A,    SDL_SCANCODE_D,     SDL_SCANCODE_W,  SDL_SCANCODE_S};
constexpr SDL_Scancode TiltKeys[] = {SDL_SCANCODE_J, SDL_SCANCODE_L, SDL_SCANCODE_I, SDL_SCANCODE_K};

template <std::size_t N> bool Among(const SDL_Scancode (&keys)[N], int scancode) {
    for (SDL_Scancode k : keys)
        if (k == scancode) return true;
    return false;
}

int MouseButton(int sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    // Other buttons become -1, which Input::SetMouseButton ignores.
    default: return -1;
    }
}

} // namespace

bool WindowInput::Handle(const SDL_Event& e) {
    auto* events = ui::EventSystem::current();
    // Flips the rows: in a window 600 high, SDL's y of 100 becomes 500.
    auto at = [&](int x, int y) { return Vector2{static_cast<float>(x), static_cast<float>(height_ - y)}; };
    switch (e.type) {
    case SDL_QUIT: return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const Vector2 p = at(e.button.x, e.button.y);
        // The position is set before the button, so both describe the same click.
        Input::SetMousePosition(p);
        Input::SetMouseButton(MouseButton(e.button.button), down);
        if (events && e.button.button == SDL_BUTTON_LEFT) down ? events->PointerDown(p) : events->PointerUp(p);
        break;
    }
    case SDL_MOUSEMOTION:
        Input::SetMousePosition(at(e.motion.x, e.motion.y));
        if (events) events->PointerMove(at(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEWHEEL:
        if (events) {
            // The pointer's place comes from the last mouse event handled, not from the wheel
            // event.
            const Vector3 p = Input::mousePosition();
            events->Scroll({p.x, p.y}, Vector2{static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: Key(e.key.keysym.scancode, e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.repeat != 0); break;
    case SDL_WINDOWEVENT:
        // Keys released while another window has the focus never reach us: let go of everything.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && held_.any()) {
            // With all keys cleared, both recomputations return the axes and the sideways tilt to
            // 0. The test for held keys spares values set by others when the keyboard was idle.
            held_.reset();
            Steer();
            Tilt();
        }
        break;
    default: break;
    }
    return true;
}

void WindowInput::Key(int scancode, int keycode, bool down, bool repeat) {
    // Auto-repeat is left out, so holding a key counts as one press. These go by keycode and
    // steering by scancode: on a French AZERTY keyboard the key in the A position steers left but
    // types q, so it does not press KeyCode::A.
    if (down && !repeat) switch (keycode) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: Input::PressKey(KeyCode::Escape); break;
        case SDLK_a: Input::PressKey(KeyCode::A); break;
        case SDLK_d: Input::PressKey(KeyCode::D); break;
        default: break;
        }
    // Held_ has 512 bits, and bitset::set throws for a position beyond them.
    if (scancode < 0 || scancode >= static_cast<int>(held_.size())) return;
    held_.set(static_cast<std::size_t>(scancode), down);
    if (Among(SteeringKeys, scancode)) Steer();
    if (Among(TiltKeys, scancode)) Tilt();
}

void WindowInput::Steer() {
    // Arrow and letter together still give 1, not 2; opposite directions cancel to 0.
    auto way = [&](SDL_Scancode arrow, SDL_Scancode letter) { return Held(arrow) || Held(letter) ? 1.0f : 0.0f; };
    Input::SetAxis("Horizontal", way(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D) - way(SDL_SCANCODE_LEFT, SDL_SCANCODE_A));
    Input::SetAxis("Vertical", way(SDL_SCANCODE_UP, SDL_SCANCODE_W) - way(SDL_SCANCODE_DOWN, SDL_SCANCODE_S));
}

void WindowInput::Tilt() {
    // Starts from the current value so that z survives: from (0, 0, -1), holding L gives (1, 0,
    // -1).
    Vector3 a = Input::acceleration();
    a.x = (Held(SDL_SCANCODE_L) ? 1.0f : 0.0f) - (Held(SDL_SCANCODE_J) ? 1.0f : 0.0f);
    a.y = (Held(SDL_SCANCODE_I) ? 1.0f : 0.0f) - (Held(SDL_SCANCODE_K) ? 1.0f : 0.0f);
    Input::SetAcceleration(a);
}

} // namespace engine
