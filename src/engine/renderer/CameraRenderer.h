// Draws one camera: straight into its target when nothing extends it, otherwise into a temporary
// colour target on which the renderer features' passes (in pass-event order around the world draw)
// and the camera's image effects run, copied into the target at the end. The debug view's gizmos go
// over the finished picture of a camera that draws to the screen.
#pragma once
#include "engine/graphics/Camera.h"
#include "engine/renderer/Blitter.h"
#include "engine/renderer/GizmoRenderer.h"
#include "engine/renderer/RenderPipeline.h"
#include "engine/renderer/WorldRenderer.h"

namespace engine::render {

class CameraRenderer : public RenderContext {
public:
    CameraRenderer(RenderDevice& device, ShaderLibrary& shaders) : device_(device), shaders_(shaders) {}

    // `target` shows `view` pixels of the screen (a screenshot at a multiplier has pixels larger than
    // view); `clear` fills the camera's background first.
    void Render(const Camera& camera, const Framebuffer& target, Vector2 view, bool clear);

    const Camera& camera() const override { return *camera_; }
    void DrawRenderers(int layerMask, const Material* overrideMaterial) override;
    void Blit(const RenderTexture& source, const RenderTexture& destination, const Material* material) override;

private:
    RenderDevice& device_;
    ShaderLibrary& shaders_;
    WorldRenderer world_;
    Blitter blitter_;
    GizmoRenderer gizmos_;
    const Camera* camera_ = nullptr;
    Vector2 view_{};
};

} // namespace engine::render
