/*
 * Keeps the pointer, its buttons and the acceleration in globals that the setters write and the
 * getters read. A button change is stamped with the current frame count and reported as down or up
 * during the next frame.
 */
#include "engine/Input.h"

#include <array>
#include <cstdint>

#include "engine/Time.h"

namespace engine {
namespace {

struct Button {
    bool held = false;
    std::int64_t changedBefore = -1; // the frame count when it changed; reported in the next frame
};

Vector3 g_acceleration{0, 0, -1};
Vector2 g_mouse{};
std::array<Button, 3> g_buttons;

const Button* Find(int button) {
    return button >= 0 && button < static_cast<int>(g_buttons.size()) ? &g_buttons[button] : nullptr;
}

// A change at frame count 41 is reported while the count is 42; the initial -1 never matches.
bool ChangedThisFrame(const Button& b) { return b.changedBefore >= 0 && b.changedBefore + 1 == Time::frameCount(); }

} // namespace

Vector3 Input::acceleration() { return g_acceleration; }
void Input::SetAcceleration(Vector3 a) { g_acceleration = a; }
Vector3 Input::mousePosition() { return {g_mouse.x, g_mouse.y, 0}; }
void Input::SetMousePosition(Vector2 p) { g_mouse = p; }

bool Input::GetMouseButton(int button) {
    const Button* b = Find(button);
    return b && b->held;
}
bool Input::GetMouseButtonDown(int button) {
    const Button* b = Find(button);
    return b && b->held && ChangedThisFrame(*b);
}
bool Input::GetMouseButtonUp(int button) {
    const Button* b = Find(button);
    return b && !b->held && ChangedThisFrame(*b);
}
void Input::SetMouseButton(int button, bool down) {
    // Repeating the current state is ignored, so it cannot renew the stamp and report a second
    // press.
    if (!Find(button) || g_buttons[button].held == down) return;
    g_buttons[button] = {down, Time::frameCount()};
}

} // namespace engine
