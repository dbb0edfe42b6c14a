// Scales everything ImGui draws while it lives, as a scaled GUI transform would: the style's sizes
// (padding, spacing, title bar, rounding, borders) and the font.
#pragma once
#include <imgui.h>

namespace halvor {

class ScaledGui {
public:
    explicit ScaledGui(float k);
    ~ScaledGui();
    ScaledGui(const ScaledGui&) = delete;
    ScaledGui& operator=(const ScaledGui&) = delete;

private:
    ImGuiStyle style_;
    ImFont* font_;
    float fontScale_;
};

} // namespace halvor
