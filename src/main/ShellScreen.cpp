#include "main/ShellScreen.h"

#include <fmt/format.h>

#include <filesystem>
#include <stdexcept>

#include "engine/platform/Device.h"
#include "engine/scene/Log.h"
#include "engine/renderer/ScreenRenderer.h"

namespace halvor {

ShellScreen::ShellScreen(ScreenOptions options, std::unique_ptr<engine::render::ScreenRenderer> renderer)
    : options_(std::move(options)), renderer_(std::move(renderer)) {}

ShellScreen::~ShellScreen() = default;

std::unique_ptr<ShellScreen> ShellScreen::Create(const ScreenOptions& options) {
    engine::Screen::SetResolution(options.width, options.height);
    try {
        auto context = options.window ? engine::render::GlContext::CreateWindow("Halvor", options.width, options.height)
                                      : engine::render::GlContext::CreateHeadless();
        auto renderer = std::make_unique<engine::render::ScreenRenderer>(std::move(context));
        if (!options.screenshotDir.empty()) std::filesystem::create_directories(options.screenshotDir);
        return std::unique_ptr<ShellScreen>(new ShellScreen(options, std::move(renderer)));
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("no screen, running without drawing: ") + e.what());
        return nullptr;
    }
}

bool ShellScreen::windowed() const { return renderer_->context().windowed(); }

bool ShellScreen::Frame() {
    const bool open = renderer_->context().PumpEvents();
    renderer_->Render();
    ++frame_;
    if (options_.screenshotEvery > 0 && frame_ % options_.screenshotEvery == 0 && !options_.screenshotDir.empty())
        renderer_->SaveScreenshot(
            (std::filesystem::path(options_.screenshotDir) / fmt::format("frame_{:05d}.png", frame_)).string());
    return open;
}

void ShellScreen::Finish() {
    if (!options_.screenshot.empty() && renderer_->SaveScreenshot(options_.screenshot))
        engine::Log::Info("screenshot: " + options_.screenshot);
}

} // namespace halvor
