#include "diagnostics/ScaledGui.h"

namespace halvor {

ScaledGui::ScaledGui(float k) : style_(ImGui::GetStyle()), font_(ImGui::GetFont()), fontScale_(font_->Scale) {
    ImGuiStyle& style = ImGui::GetStyle();
    style.ScaleAllSizes(k);
    style.WindowBorderSize *= k;
    style.FrameBorderSize *= k;
    // The font's own scale feeds the size of every window begun from here on, title bars included;
    // a window's font scale would only reach its contents.
    font_->Scale = fontScale_ * k;
    ImGui::PushFont(font_);
}

ScaledGui::~ScaledGui() {
    font_->Scale = fontScale_;
    ImGui::PopFont(); // recomputes the font size from the restored scale
    ImGui::GetStyle() = style_;
}

} // namespace halvor
