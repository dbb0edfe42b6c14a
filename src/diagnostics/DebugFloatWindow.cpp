/*
 * Counts frames in OnFrame and draws two windows in OnGui: the small one with the rate button, and
 * the panel which that button toggles. The rectangles are held in unscaled units and multiplied by
 * the window scale when drawn. The toggle is handled before the panel is drawn, so a click shows
 * or hides it in the same pass.
 */
#include "diagnostics/DebugFloatWindow.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "diagnostics/LogView.h"
#include "diagnostics/RichText.h"
#include "diagnostics/ScaledGui.h"
#include "engine/scene/Time.h"
#include "engine/renderer/ImmediateGui.h"

namespace halvor {

std::string DebugFloatWindow::FpsLabel(double fps) {
    const unsigned char white[4] = {255, 255, 255, 255};
    return fmt::format("<color=#{0:02x}{1:02x}{2:02x}{3:02x}><b>FPS: {4:.2f}</b></color>", white[0], white[1], white[2],
                       white[3], fps);
}

void DebugFloatWindow::OnFrame() { m_FpsCounter.Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime()); }

void DebugFloatWindow::OnGui() {
    engine::render::ImmediateGui::BeginFrame();
    const float k = m_WindowScale;
    ScaledGui scaled(k);
    // ImGui hides what follows "##" but counts it in the window's identity, so the lookup and
    // Begin must use the same full string.
    const std::string title = RichText::Parse(Title).text + "##0";
    // Drawn at m_IconRect every pass, so a script may move it; only a drag writes its place back.
    ImGuiWindow* existing = ImGui::FindWindowByName(title.c_str());
    // Asked before Begin, because forcing the position during a drag would pin the window in
    // place.
    const bool dragged = existing && ImGui::GetCurrentContext()->MovingWindow == existing;
    if (!dragged) ImGui::SetNextWindowPos(ImVec2(m_IconRect.x * k, m_IconRect.y * k), ImGuiCond_Always);
    ImGui::SetNextWindowSizeConstraints(ImVec2(m_IconRect.width * k, m_IconRect.height * k), ImVec2(FLT_MAX, FLT_MAX));
    ImGui::Begin(title.c_str(), nullptr,
                 ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize);
    // The title bar is the drag strip (m_DragRect's 25 units); then 5 units of space and the button.
    ImGui::Dummy(ImVec2(0, 5 * k));
    if (RichButton(FpsLabel(m_FpsCounter.currentFps()), 100 * k, 40 * k)) panelOpen_ = !panelOpen_;
    if (dragged) {
        const ImVec2 at = ImGui::GetWindowPos();
        // Back to unscaled units: at scale 2 a window dragged to pixel 100 stores 50, which the
        // next pass multiplies to 100 again.
        m_IconRect.x = at.x / k;
        m_IconRect.y = at.y / k;
    }
    ImGui::End();

    if (panelOpen_) {
        // Place and size apply only when the panel appears, so it can be moved and resized while
        // open.
        ImGui::SetNextWindowPos(ImVec2(m_WindowRect.x * k, m_WindowRect.y * k), ImGuiCond_Appearing);
        ImGui::SetNextWindowSize(ImVec2(m_WindowRect.width * k, m_WindowRect.height * k), ImGuiCond_Appearing);
        // The close button clears panelOpen_ through the pointer; End must follow even when Begin
        // returns false.
        if (ImGui::Begin("Debug panel", &panelOpen_)) {
            ImGui::Text("FPS: %.2f", m_FpsCounter.currentFps());
            if (LogView* log = LogView::instance()) log->DrawLines();
        }
        ImGui::End();
    }
}

} // namespace halvor
