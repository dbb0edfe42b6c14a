/*
 * Renders a camera either directly or through a temporary colour target, depending on whether
 * active renderer features or image effects are present. It hands itself to passes and effects as
 * their render context, so their calls to DrawRenderers and Blit come back here and use the camera
 * and view stored by Render.
 */
#include "engine/renderer/CameraRenderer.h"

#include <algorithm>

#include "engine/graphics/Gizmos.h"
#include "engine/scene/SceneObject.h"

namespace engine::render {

// Valid only once Render has set the camera. It never clears, so it adds to whatever the bound
// target holds.
void CameraRenderer::DrawRenderers(int layerMask, const Material* overrideMaterial) {
    world_.Draw(*camera_, device_, shaders_, view_, false, layerMask, overrideMaterial);
}

void CameraRenderer::Blit(const RenderTexture& source, const RenderTexture& destination, const Material* material) {
    blitter_.Blit(device_, shaders_, source.framebuffer(), destination.framebuffer(), material);
}

void CameraRenderer::Render(const Camera& camera, const Framebuffer& target, Vector2 view, bool clear) {
    camera_ = &camera;
    view_ = view;
    const auto& data = RenderPipeline::rendererData();
    std::vector<ImageEffect*> effects = camera.sceneObject()->GetComponents<ImageEffect>();
    std::erase_if(effects, [](ImageEffect* e) { return !e->isActiveAndEnabled(); });
    const bool extended = (data && std::any_of(data->rendererFeatures.begin(), data->rendererFeatures.end(),
                                               [](const auto& f) { return f && f->isActive(); })) ||
                          !effects.empty();
    auto drawGizmos = [&] {
        if (Gizmos::debugView && !camera.targetTexture) gizmos_.Draw(camera, device_, shaders_, view);
    };
    if (!extended) {
        device_.BindFramebuffer(target);
        world_.Draw(camera, device_, shaders_, view, clear);
        drawGizmos();
        return;
    }

    // Takes the target's pixel size, while `view` stays the coordinate space: a screenshot at
    // twice the size gets more pixels but the same layout.
    auto color = RenderTexture::GetTemporary(target.width(), target.height(), 16);
    ScriptableRenderer renderer(camera, color);
    if (data)
        for (const auto& feature : data->rendererFeatures)
            if (feature && feature->isActive()) feature->AddRenderPasses(renderer);
    std::vector<ScriptableRenderPass*> passes = renderer.passes();
    // Passes with the same event keep the order in which the features added them.
    std::stable_sort(passes.begin(), passes.end(),
                     [](auto* a, auto* b) { return a->renderPassEvent < b->renderPassEvent; });
    auto run = [&](ScriptableRenderPass* pass) {
        // Bound anew for each pass, because an earlier one may have left another target bound, as
        // Blit does.
        device_.BindFramebuffer(color->framebuffer());
        pass->Configure();
        pass->Execute(*this);
    };

    device_.BindFramebuffer(color->framebuffer());
    // A camera that does not clear is laid over what its target holds: draw on transparent black.
    if (clear)
        device_.Clear(camera.backgroundColor);
    else
        device_.Clear(Color{0, 0, 0, 0});
    // The sorted list splits here: passes with an earlier event run before the world draw, the
    // rest after it.
    auto opaque = std::find_if(passes.begin(), passes.end(),
                               [](auto* p) { return p->renderPassEvent >= RenderPassEvent::AfterRenderingOpaques; });
    std::for_each(passes.begin(), opaque, run);
    device_.BindFramebuffer(color->framebuffer());
    world_.Draw(camera, device_, shaders_, view, false);
    std::for_each(opaque, passes.end(), run);

    // Each effect reads the previous result and writes a fresh target, so the old one can be
    // released straight after.
    for (ImageEffect* effect : effects) {
        auto next = RenderTexture::GetTemporary(color->width(), color->height(), 16);
        effect->OnRenderImage(*this, *color, *next);
        RenderTexture::ReleaseTemporary(color);
        color = next;
    }
    // Blends when the camera does not clear, so the target's earlier picture shows through where
    // nothing was drawn.
    blitter_.Blit(device_, shaders_, color->framebuffer(), target, nullptr, !clear);
    RenderTexture::ReleaseTemporary(color);
    device_.BindFramebuffer(target);
    drawGizmos();
}

} // namespace engine::render
