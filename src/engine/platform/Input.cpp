/*
 * Stores what the front ends set and answers queries about the current frame. Keys are collected
 * in one array and handed to another by BeginFrame, whereas mouse buttons carry the frame count of
 * their last change and need no such step. Axes, pointer and acceleration simply keep their last
 * value. The state is global and unlocked, so setters and queries belong on one thread.
 */
#include "engine/platform/Input.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

#include "engine/scene/Time.h"

namespace engine {
namespace {

// ---- keys ----

constexpr int KeyCount = static_cast<int>(KeyCode::Count);
// Presses gather here until BeginFrame moves them to g_down, which holds for exactly one frame.
bool g_pressed[KeyCount] = {};
bool g_down[KeyCount] = {};
// Callers rule out KeyCode::Count first, because clamping would turn it into the last real key.
int KeyIndex(KeyCode key) { return std::clamp(static_cast<int>(key), 0, KeyCount - 1); }
bool g_multiTouch = true;

// ---- pointer and device ----

struct Button {
    bool held = false;
    // -1 means it has never changed.
    std::int64_t changedBefore = -1; // the frame count when it changed; reported in the next frame
};

constexpr int ButtonCount = 3;
Vector3 g_acceleration{0, 0, -1};
Vector2 g_mouse{};
std::array<Button, ButtonCount> g_buttons;

const Button* Find(int button) { return button >= 0 && button < ButtonCount ? &g_buttons[button] : nullptr; }

// A change made at frame count 10 is reported while the count is 11, and in no other frame.
bool ChangedThisFrame(const Button& b) { return b.changedBefore >= 0 && b.changedBefore + 1 == Time::frameCount(); }

// ---- held axes, which stay as set until set again ----

std::map<std::string, float>& Axes() {
    static std::map<std::string, float> axes;
    return axes;
}

} // namespace

bool Input::GetKeyDown(KeyCode key) { return key != KeyCode::Count && g_down[KeyIndex(key)]; }
void Input::PressKey(KeyCode key) {
    if (key != KeyCode::Count) g_pressed[KeyIndex(key)] = true;
}
bool Input::multiTouchEnabled() { return g_multiTouch; }
void Input::SetMultiTouchEnabled(bool on) { g_multiTouch = on; }
void Input::BeginFrame() {
    for (int i = 0; i < KeyCount; ++i) {
        g_down[i] = g_pressed[i];
        g_pressed[i] = false;
    }
}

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
    // Setting the same state again keeps the old stamp, so it does not report a second press.
    // Unknown buttons, such as -1, are ignored.
    if (!Find(button) || g_buttons[button].held == down) return;
    g_buttons[button] = {down, Time::frameCount()};
}

float Input::GetAxis(const std::string& name) {
    auto it = Axes().find(name);
    return it == Axes().end() ? 0.0f : it->second;
}
void Input::SetAxis(const std::string& name, float value) { Axes()[name] = std::clamp(value, -1.0f, 1.0f); }
bool Input::anyKey() {
    for (int button = 0; button < ButtonCount; ++button)
        if (GetMouseButton(button)) return true;
    return std::any_of(Axes().begin(), Axes().end(), [](const auto& a) { return a.second != 0; });
}
void Input::ResetInputAxes() {
    Axes().clear();
    // Goes through SetMouseButton, so a button that was held reports its release in the next
    // frame.
    for (int button = 0; button < ButtonCount; ++button) SetMouseButton(button, false);
}

} // namespace engine
