/*
 * Keeps at most one ImGui frame open, tracked in a process-wide GuiState. The first BeginFrame of
 * an engine frame passes size, time and mouse to ImGui, and Render closes the frame; one left
 * undrawn is ended by a later BeginFrame or by ReleaseDevice. The GL backend is tracked apart from
 * the ImGui context, so it can be dropped and made again while context and fonts stay.
 */
#include "engine/renderer/ImmediateGui.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <filesystem>

#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/scene/MainThread.h"
#include "engine/scene/Time.h"
#include "engine/renderer/ScreenRenderer.h"
#include "engine/uikit/Font.h"

namespace engine::render {
namespace {

struct GuiState {
    bool open = false;
    std::int64_t openedAt = -1; // frame count when the open frame began
    // True while the OpenGL3 backend is initialised.
    bool device = false;
};

GuiState& State() {
    static GuiState state;
    return state;
}

void EnsureContext() {
    if (ImGui::GetCurrentContext()) return;
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing written next to the game
    io.LogFilename = nullptr;
    // The testers' labels are Chinese: the system's CJK font with the common simplified range.
    if (std::filesystem::exists(ui::Font::DefaultPath))
        io.Fonts->AddFontFromFileTTF(ui::Font::DefaultPath, 18.0f, nullptr,
                                     io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
    else
        io.Fonts->AddFontDefault();
    // Built here so that NewFrame has a font atlas even when no backend is running.
    io.Fonts->Build();
}

} // namespace

void ImmediateGui::BeginFrame() {
    engine::MainThread::Check("ImmediateGui::BeginFrame");
    GuiState& s = State();
    if (s.open && s.openedAt == Time::frameCount()) return;
    if (s.open) ImGui::EndFrame(); // a frame nobody drew (no renderer, or nothing else changed)
    EnsureContext();
    // Tried again on each new frame until a renderer exists and the backend starts.
    if (!s.device && ScreenRenderer::current()) s.device = ImGui_ImplOpenGL3_Init("#version 300 es");
    if (s.device) ImGui_ImplOpenGL3_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize =
        ImVec2(static_cast<float>(std::max(1, Screen::width())), static_cast<float>(std::max(1, Screen::height())));
    // ImGui needs a positive time step, even when the engine reports zero.
    io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1e-4f);
    const Vector3 pointer = Input::mousePosition();
    // ImGui counts y from the top: at height 720, a pointer y of 700 becomes 20.
    io.MousePos = ImVec2(pointer.x, io.DisplaySize.y - pointer.y);
    io.MouseDown[0] = Input::GetMouseButton(0);
    ImGui::NewFrame();
    s.open = true;
    s.openedAt = Time::frameCount();
}

bool ImmediateGui::frameOpen() {
    engine::MainThread::Check("ImmediateGui::frameOpen");
    return State().open;
}

void ImmediateGui::Render(Vector2 pixels, Vector2 view) {
    engine::MainThread::Check("ImmediateGui::Render");
    GuiState& s = State();
    if (!s.open) return;
    s.open = false;
    // Framebuffer pixels per view pixel: 1440 over 720 gives 2. An empty view falls back to 1.
    ImGui::GetIO().DisplayFramebufferScale =
        ImVec2(view.x > 0 ? pixels.x / view.x : 1, view.y > 0 ? pixels.y / view.y : 1);
    ImGui::Render();
    if (s.device) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void ImmediateGui::ReleaseDevice() {
    engine::MainThread::Check("ImmediateGui::ReleaseDevice");
    GuiState& s = State();
    if (s.open) {
        // Ends the frame without drawing it, before the backend goes.
        ImGui::EndFrame();
        s.open = false;
    }
    if (s.device) ImGui_ImplOpenGL3_Shutdown();
    s.device = false;
}

} // namespace engine::render
