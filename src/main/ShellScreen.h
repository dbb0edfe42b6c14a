// The shell's screen: the renderer (headless on the surfaceless EGL platform, or in an SDL2 window,
// whose events the player pumps), drawn once per frame after the GUI pass, with screenshots every N
// frames and of the last frame.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class EventSource;
class Window;
namespace render {
class ScreenRenderer;
}
} // namespace engine

namespace halvor {

struct ScreenOptions {
    int width = 1080, height = 1920;
    bool window = false;
    std::string screenshot;    // the last frame, as PNG
    int screenshotEvery = 0;   // every N frames ...
    std::string screenshotDir; // ... into this folder as frame_NNNNN.png
};

class ShellScreen {
public:
    // Nothing (and the reason logged) when no graphics context can be made.
    static std::unique_ptr<ShellScreen> Create(const ScreenOptions& options);
    ~ShellScreen();

    // Draws when something changed; saves the periodic screenshot.
    void Frame();
    // Writes the last frame to options.screenshot, when given.
    void Finish();
    bool windowed() const { return window_ != nullptr; }
    // The window's events for the player's input phase; none headless.
    engine::EventSource* events() const;

private:
    ShellScreen(ScreenOptions options, std::unique_ptr<engine::Window> window,
                std::unique_ptr<engine::render::ScreenRenderer> renderer);

    ScreenOptions options_;
    std::unique_ptr<engine::Window> window_; // outlives the renderer's context in it
    std::unique_ptr<engine::render::ScreenRenderer> renderer_;
    std::int64_t frame_ = 0;
};

} // namespace halvor
