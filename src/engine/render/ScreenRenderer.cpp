/*
 * Decides each frame whether anything visible changed and, if so, redraws all canvases into an
 * offscreen target and presents it. The size, the canvases' own updates, their list and the
 * background are compared with the last drawn frame. Screenshots read the same target, so they
 * need no redraw once a frame exists.
 */
#include "engine/render/ScreenRenderer.h"

#include <GLES3/gl3.h>

#include <fstream>

#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/Log.h"

namespace engine::render {

// The context is declared first and so is set first: the shader library already builds a GL
// program in its constructor.
ScreenRenderer::ScreenRenderer(std::unique_ptr<GlContext> context)
    : context_(std::move(context)), device_(std::make_unique<RenderDevice>()),
      shaders_(std::make_unique<ShaderLibrary>()), batcher_(std::make_unique<CanvasBatcher>()) {}

// GL objects go before the context that owns them.
ScreenRenderer::~ScreenRenderer() {
    target_.reset();
    batcher_.reset();
    shaders_.reset();
    device_.reset();
}

bool ScreenRenderer::Render() {
    // At least 1 by 1, so a screen reporting size 0 still gets a usable framebuffer.
    const int w = std::max(1, Screen::width()), h = std::max(1, Screen::height());
    bool changed = false;
    if (!target_ || target_->width() != w || target_->height() != h) {
        target_ = std::make_unique<Framebuffer>(w, h);
        changed = true;
    }
    std::vector<ui::Canvas*> canvases = ui::Canvas::AllCanvases();
    // Update stands left of the ||, so every canvas is updated even once a change is known;
    // swapped, the short circuit would skip the rest.
    for (ui::Canvas* c : canvases) changed = c->Update() || changed;
    // Compares pointers in order, which catches canvases added, removed or reordered.
    if (canvases != lastCanvases_) changed = true;
    Camera* camera = Camera::main();
    Color background = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
    if (!(background == lastBackground_)) changed = true;
    // Cleared before the early return, so a skipped frame reports 0 draw calls.
    drawCalls_ = 0;
    if (!changed) return false;

    lastCanvases_ = canvases;
    lastBackground_ = background;
    device_->ResetDrawCalls();
    device_->BindFramebuffer(*target_);
    device_->Clear(background);
    batcher_->Build(canvases);
    batcher_->Draw(*device_, *shaders_, {static_cast<float>(w), static_cast<float>(h)});
    drawCalls_ = device_->drawCalls();
    device_->CollectTextures();
    context_->Present(target_->id(), w, h);
    ++framesDrawn_;
    return true;
}

std::shared_ptr<Texture> ScreenRenderer::Screenshot() {
    // Without a target, Render counts as changed and draws, so target_ is set afterwards.
    if (!target_) Render();
    device_->BindFramebuffer(*target_);
    return device_->ReadPixels(target_->width(), target_->height());
}

bool ScreenRenderer::SaveScreenshot(const std::string& path) {
    auto png = Screenshot()->EncodePng();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()))) {
        Log::Error("Screenshot: cannot write " + path);
        return false;
    }
    return true;
}

} // namespace engine::render
