/*
 * Turns log messages into lines and draws them as a scrolling list. A message from the main thread
 * is appended directly, while one from another thread waits in a locked inbox until OnFrame moves
 * it over. The list itself therefore has no lock and must be touched on the main thread only.
 */
#include "diagnostics/LogView.h"

#include <imgui.h>

#include <ctime>

#include "engine/scene/MainThread.h"
#include "engine/scene/SceneObject.h"
#include "engine/renderer/ImmediateGui.h"

namespace halvor {
namespace {
LogView* g_instance = nullptr;

std::string LocalTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // The reentrant form is needed because lines are also made on logging threads, and plain
    // localtime shares one static buffer.
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}
} // namespace

LogView* LogView::instance() { return g_instance; }

void LogView::OnCreate() {
    g_instance = this;
    engine::SceneObject::KeepAcrossSceneLoads(sceneObject());
    // The inbox is captured as a shared pointer, so it outlives the view if a call is still
    // running. Off the main thread the listener uses only that copy and the static MakeLine, never
    // the view's members.
    listener_ = engine::Log::AddMessageListener(
        [this, inbox = inbox_](const std::string& text, const std::string& trace, engine::LogType type) {
            if (engine::MainThread::IsCurrent()) return HandleLog(text, trace, type);
            std::lock_guard lock(inbox->lock);
            inbox->lines.push_back(MakeLine(text, trace, type));
        });
}

void LogView::OnDestroy() {
    engine::Log::RemoveListener(listener_);
    // A view created later may have taken over the instance, and destroying the older one must not
    // clear it.
    if (g_instance == this) g_instance = nullptr;
}

LogView::Line LogView::MakeLine(const std::string& text, const std::string& stackTrace, engine::LogType type) {
    std::string message = type == engine::LogType::Log ? text : text + "\nStackTrace:" + stackTrace;
    return {engine::LogTypeName(type), std::move(message), LocalTime(), type == engine::LogType::Error ? 0 : 1};
}

void LogView::HandleLog(const std::string& text, const std::string& stackTrace, engine::LogType type) {
    Append(MakeLine(text, stackTrace, type));
}

void LogView::OnFrame() {
    std::vector<Line> arrived;
    {
        std::lock_guard lock(inbox_->lock);
        // Swapping empties the inbox in one short step, so logging threads are not held up while
        // the lines are appended.
        arrived.swap(inbox_->lines);
    }
    for (Line& line : arrived) Append(std::move(line));
}

void LogView::Append(Line line) {
    chat_.push_back(std::move(line));
    // Drops the oldest lines beyond the limit: at 501 lines, one goes from the front.
    if (chat_.size() > MaxLines)
        chat_.erase(chat_.begin(), chat_.begin() + static_cast<std::ptrdiff_t>(chat_.size() - MaxLines));
    scrollToEnd_ = true;
}

void LogView::DrawLines() {
    ImGui::BeginChild("##LogLines", ImVec2(0, 0), true);
    for (const Line& line : chat_) {
        ImGui::PushStyleColor(ImGuiCol_Text, line.kind == 0 ? ImVec4(1, 0.35f, 0.35f, 1) : ImVec4(0.9f, 0.9f, 0.9f, 1));
        ImGui::TextWrapped("[%s] %s: %s", line.time.c_str(), line.author.c_str(), line.message.c_str());
        ImGui::PopStyleColor();
    }
    // Called after the last line, so the cursor is at the list's end; the flag is then cleared to
    // let the reader scroll up until another line arrives.
    if (scrollToEnd_) ImGui::SetScrollHereY(1.0f);
    scrollToEnd_ = false;
    ImGui::EndChild();
}

void LogView::OnGui() {
    engine::render::ImmediateGui::BeginFrame();
    ImGui::SetNextWindowSize(ImVec2(600, 400), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Log")) DrawLines();
    ImGui::End();
}

} // namespace halvor
