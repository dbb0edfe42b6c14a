/*
 * Owns the GL context and the objects built on it, and decides each frame whether the screen must
 * be drawn again. Render compares canvases, background and world contents with the last drawn
 * frame, and on a change draws texture cameras, screen cameras, canvases and immediate GUI in that
 * order before presenting. Screenshots read the kept frame, or run the same scene drawing on a
 * larger framebuffer. The newest instance registers itself as the current one, through which other
 * code reaches the device and shaders.
 */
#include "engine/renderer/ScreenRenderer.h"

#include "engine/graphics/Camera.h"
#include "engine/io/FileWriter.h"
#include "engine/platform/Device.h"
#include "engine/graphics/Gizmos.h"
#include "engine/scene/Log.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/renderer/ImmediateGui.h"
#include "engine/renderer/RenderPipeline.h"
#include "engine/renderer/RenderTexture.h"

namespace engine::render {
namespace {
ScreenRenderer*& Current() {
    static ScreenRenderer* current = nullptr;
    return current;
}
} // namespace

// The members are built in their declared order: the context must exist before the library
// compiles its first shader, and the camera renderer takes references to the device and the
// shaders.
ScreenRenderer::ScreenRenderer(std::unique_ptr<GlContext> context)
    : context_(std::move(context)), device_(std::make_unique<RenderDevice>()),
      shaders_(std::make_unique<ShaderLibrary>()), batcher_(std::make_unique<CanvasBatcher>()),
      cameras_(std::make_unique<CameraRenderer>(*device_, *shaders_)) {
    Current() = this;
}

ScreenRenderer* ScreenRenderer::current() { return Current(); }

// GL objects go before the context that owns them.
ScreenRenderer::~ScreenRenderer() {
    // A newer renderer may have taken the place; it stays current.
    if (Current() == this) Current() = nullptr;
    // These three hold GL objects in static state that outlives this renderer, so they are emptied
    // while the context still exists.
    RenderTexture::ReleaseAll();
    RenderPipeline::ClearGlobalTextures();
    ImmediateGui::ReleaseDevice();
    // Goes before the shaders and device it refers to. The context is left to member destruction,
    // after this body.
    cameras_.reset();
    target_.reset();
    batcher_.reset();
    shaders_.reset();
    device_.reset();
}

bool ScreenRenderer::Render() {
    const int w = std::max(1, Screen::width()), h = std::max(1, Screen::height());
    bool changed = false;
    if (!target_ || target_->width() != w || target_->height() != h) {
        target_ = std::make_unique<Framebuffer>(w, h);
        changed = true;
    }
    std::vector<ui::Canvas*> canvases = ui::Canvas::AllCanvases();
    // Update stands on the left of the || so that it runs for every canvas even once a change is
    // known.
    for (ui::Canvas* c : canvases) changed = c->Update() || changed;
    if (canvases != lastCanvases_) changed = true;
    Camera* camera = Camera::main();
    Color background = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
    // The stored colour starts at -1 in each channel, so the first call draws.
    if (!(background == lastBackground_)) changed = true;
    if (!SpriteRenderer::all().empty() || !MeshRenderer::all().empty() || !SkinnedMeshRenderer::all().empty() ||
        !Graphics::queued().empty())
        changed = true; // the world moves on its own
    const bool gizmos = Gizmos::debugView && !Gizmos::lines().empty();
    if (gizmos || gizmosDrawn_) changed = true; // lines shown last time must go too
    gizmosDrawn_ = gizmos;
    if (ImmediateGui::frameOpen()) changed = true;
    // Stays 0 for a skipped frame.
    drawCalls_ = 0;
    if (!changed) return false;

    lastCanvases_ = canvases;
    lastBackground_ = background;
    device_->ResetDrawCalls();
    // Drawn first, so that screen cameras sampling these textures see this frame's picture.
    for (Camera* c : Camera::allCameras())
        if (c->targetTexture) RenderCamera(*c);
    batcher_->Build(canvases);
    const Vector2 screen{static_cast<float>(w), static_cast<float>(h)};
    DrawScene(canvases, *target_, screen);
    // Goes last, on top of the canvases.
    ImmediateGui::Render(screen, screen);
    drawCalls_ = device_->drawCalls();
    Graphics::ClearQueue(); // drawn by this frame's cameras
    device_->CollectTextures();
    context_->Present(*device_, *target_);
    ++framesDrawn_;
    return true;
}

// The target may be larger than the screen: canvases are still laid out in screen pixels and
// stretch to fill it. At 1920x1080 and a multiplier of 2, x 960 is the middle of both 1920 and
// 3840.
void ScreenRenderer::DrawScene(const std::vector<ui::Canvas*>& canvases, const Framebuffer& target, Vector2 screen) {
    bool first = true;
    for (Camera* c : Camera::allCameras()) {
        if (c->targetTexture) continue;
        cameras_->Render(*c, target, screen, first);
        first = false;
    }
    device_->BindFramebuffer(target);
    // No camera cleared the target, so the last frame would show through without this.
    if (first) device_->Clear(Color{0, 0, 0, 1});
    if (!canvases.empty()) batcher_->Draw(*device_, *shaders_, screen);
}

// Clears the target each time, as this camera draws alone.
void ScreenRenderer::RenderCamera(const Camera& camera) {
    const Framebuffer& target = camera.targetTexture ? camera.targetTexture->framebuffer() : frame();
    cameras_->Render(camera, target, {static_cast<float>(target.width()), static_cast<float>(target.height())}, true);
}

const Framebuffer& ScreenRenderer::frame() {
    if (!target_) target_ = std::make_unique<Framebuffer>(std::max(1, Screen::width()), std::max(1, Screen::height()));
    return *target_;
}

std::shared_ptr<Texture> ScreenRenderer::Screenshot(int superSize) {
    superSize = std::clamp(superSize, 1, 8);
    const int w = std::max(1, Screen::width()), h = std::max(1, Screen::height());
    // A size too large in either direction drops to the plain screenshot, not to the largest
    // multiplier that fits.
    if (w * superSize > Texture::MaxSide || h * superSize > Texture::MaxSide) superSize = 1;
    if (superSize == 1) return Screenshot();
    // A missing target counts as a change, so this call draws and also builds the canvas batches
    // used below.
    if (!target_) Render();
    // The canvases as the last frame built them, on a target superSize times larger.
    Framebuffer big(w * superSize, h * superSize);
    DrawScene(lastCanvases_, big, {static_cast<float>(w), static_cast<float>(h)});
    return device_->ReadPixels(big.width(), big.height());
}

std::shared_ptr<Texture> ScreenRenderer::Screenshot() {
    if (!target_) Render();
    device_->BindFramebuffer(*target_);
    return device_->ReadPixels(target_->width(), target_->height());
}

bool ScreenRenderer::SaveScreenshot(const std::string& path) { return SavePng(*Screenshot(), path); }

bool ScreenRenderer::SavePng(const Texture& picture, const std::string& path) {
    if (!WriteFileReplacing(path, picture.EncodePng())) {
        Log::Error("Screenshot: cannot write " + path);
        return false;
    }
    return true;
}

} // namespace engine::render
