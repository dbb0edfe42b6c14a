// The held axes of Input, which stay as set until set again.
#include <algorithm>
#include <map>

#include "engine/Input.h"

namespace engine {
namespace {

std::map<std::string, float>& Axes() {
    static std::map<std::string, float> axes;
    return axes;
}

} // namespace

float Input::GetAxis(const std::string& name) {
    // Looks the name up with find, because operator[] would add an entry for each axis that is
    // merely read.
    auto it = Axes().find(name);
    return it == Axes().end() ? 0.0f : it->second;
}
// Values beyond the range are cut to it, so 2.5 is stored as 1.
void Input::SetAxis(const std::string& name, float value) { Axes()[name] = std::clamp(value, -1.0f, 1.0f); }
bool Input::anyKey() {
    for (int button = 0; button < 3; ++button)
        if (GetMouseButton(button)) return true;
    return std::any_of(Axes().begin(), Axes().end(), [](const auto& a) { return a.second != 0; });
}
void Input::ResetInputAxes() {
    Axes().clear();
    // Buttons already up are left untouched, so only held ones report a release.
    for (int button = 0; button < 3; ++button) SetMouseButton(button, false);
}

} // namespace engine
