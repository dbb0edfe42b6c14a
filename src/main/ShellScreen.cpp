/*
 * Draws the shell's frames and saves some of them as PNG files. Create builds the window, the
 * graphics context and the renderer in that order, and a standard exception on the way ends in a
 * warning and no screen. Frame draws first and counts after, so the count names the picture just
 * drawn, and Finish writes the closing picture once the run is over.
 */
#include "main/ShellScreen.h"

#include <fmt/format.h>

#include <filesystem>
#include <stdexcept>

#include "engine/platform/Device.h"
#include "engine/platform/Window.h"
#include "engine/scene/Log.h"
#include "engine/renderer/ScreenRenderer.h"

namespace halvor {

ShellScreen::ShellScreen(ScreenOptions options, std::unique_ptr<engine::Window> window,
                         std::unique_ptr<engine::render::ScreenRenderer> renderer)
    : options_(std::move(options)), window_(std::move(window)), renderer_(std::move(renderer)) {}

// Defaulted here because the header only declares Window and ScreenRenderer, and deleting them
// needs the full types.
ShellScreen::~ShellScreen() = default;

std::unique_ptr<ShellScreen> ShellScreen::Create(const ScreenOptions& options) {
    engine::Screen::SetResolution(options.width, options.height);
    try {
        auto window =
            options.window ? std::make_unique<engine::Window>("Halvor", options.width, options.height) : nullptr;
        auto context = window ? engine::render::GlContext::CreateWindow(*window)
                              : engine::render::GlContext::CreateHeadless();
        auto renderer = std::make_unique<engine::render::ScreenRenderer>(std::move(context));
        if (!options.screenshotDir.empty()) std::filesystem::create_directories(options.screenshotDir);
        // The constructor is private, so make_unique cannot call it.
        return std::unique_ptr<ShellScreen>(new ShellScreen(options, std::move(window), std::move(renderer)));
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("no screen, running without drawing: ") + e.what());
        return nullptr;
    }
}

engine::EventSource* ShellScreen::events() const { return window_.get(); }

void ShellScreen::Frame() {
    renderer_->Render();
    ++frame_;
    // Counting starts at 1: with N = 30 the first file is frame_00030.png. Testing N first keeps a
    // zero out of the modulo.
    if (options_.screenshotEvery > 0 && frame_ % options_.screenshotEvery == 0 && !options_.screenshotDir.empty())
        renderer_->SaveScreenshot(
            (std::filesystem::path(options_.screenshotDir) / fmt::format("frame_{:05d}.png", frame_)).string());
}

void ShellScreen::Finish() {
    if (!options_.screenshot.empty() && renderer_->SaveScreenshot(options_.screenshot))
        engine::Log::Info("screenshot: " + options_.screenshot);
}

} // namespace halvor
