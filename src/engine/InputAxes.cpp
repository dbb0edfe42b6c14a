// The held half of Input: axes and the mouse, which stay as set until set again.
#include <algorithm>
#include <map>

#include "engine/Input.h"

namespace engine {
namespace {

std::map<std::string, float>& Axes() {
    static std::map<std::string, float> axes;
    return axes;
}
bool g_buttons[3] = {false, false, false};
Vector3 g_mouse{};

} // namespace

float Input::GetAxis(const std::string& name) {
    auto it = Axes().find(name);
    return it == Axes().end() ? 0.0f : it->second;
}
void Input::SetAxis(const std::string& name, float value) { Axes()[name] = std::clamp(value, -1.0f, 1.0f); }
bool Input::GetMouseButton(int button) { return button >= 0 && button < 3 && g_buttons[button]; }
void Input::SetMouseButton(int button, bool down) {
    if (button >= 0 && button < 3) g_buttons[button] = down;
}
Vector3 Input::mousePosition() { return g_mouse; }
void Input::SetMousePosition(Vector3 screen) { g_mouse = screen; }
bool Input::anyKey() {
    if (std::any_of(std::begin(g_buttons), std::end(g_buttons), [](bool b) { return b; })) return true;
    return std::any_of(Axes().begin(), Axes().end(), [](const auto& a) { return a.second != 0; });
}
void Input::ResetInputAxes() {
    Axes().clear();
    std::fill(std::begin(g_buttons), std::end(g_buttons), false);
}

} // namespace engine
