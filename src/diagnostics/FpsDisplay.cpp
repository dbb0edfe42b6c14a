/*
 * Averages the frame rate over an interval in OnFrame and draws the latest result in OnGui. The
 * label reads 0 until the first interval has passed, then holds each value until the next one is
 * complete.
 */
#include "diagnostics/FpsDisplay.h"

#include <fmt/format.h>
#include <imgui.h>

#include "engine/platform/Device.h"
#include "engine/scene/Time.h"
#include "engine/renderer/ImmediateGui.h"

namespace halvor {

std::string FpsDisplay::Label() const { return fmt::format("FPS: {:.7g}", m_FPS); }

void FpsDisplay::OnFrame() {
    ++m_FrameCount;
    timePassed += engine::Time::deltaTime();
    // The comparison is strict: with an interval of 1 and frames of 0.25 s, the fourth frame
    // reaches exactly 1 and waits, and the fifth gives 5 / 1.25 = 4.
    if (timePassed > FpsMeasuringDelta) {
        m_FPS = m_FrameCount / timePassed;
        m_FrameCount = 0;
        timePassed = 0;
    }
}

void FpsDisplay::OnGui() {
    engine::render::ImmediateGui::BeginFrame();
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(engine::Screen::width() / 2 - 40), 200));
    ImGui::SetNextWindowSize(ImVec2(200, 200));
    ImGui::Begin("##FpsDisplay", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoInputs |
                     ImGuiWindowFlags_NoSavedSettings);
    ImGui::SetWindowFontScale(40.0f / 18.0f);
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 0.5f, 0, 1));
    ImGui::TextUnformatted(Label().c_str());
    ImGui::PopStyleColor();
    ImGui::End();
}

} // namespace halvor
