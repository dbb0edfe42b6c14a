#include "engine/renderer/CameraRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/graphics/Gizmos.h"
#include "engine/scene/SceneObject.h"

namespace engine::render {

void CameraRenderer::DrawRenderers(int layerMask, const Material* overrideMaterial) {
    world_.Draw(*camera_, device_, shaders_, view_, false, layerMask, overrideMaterial);
}

void CameraRenderer::Blit(const RenderTexture& source, const RenderTexture& destination, const Material* material) {
    blitter_.Blit(device_, shaders_, source, &destination, material);
}

void CameraRenderer::Render(const Camera& camera, unsigned target, Vector2 pixels, Vector2 view, bool clear) {
    camera_ = &camera;
    view_ = view;
    const auto& data = RenderPipeline::rendererData();
    std::vector<ImageEffect*> effects = camera.sceneObject()->GetComponents<ImageEffect>();
    std::erase_if(effects, [](ImageEffect* e) { return !e->isActiveAndEnabled(); });
    const bool extended = (data && std::any_of(data->rendererFeatures.begin(), data->rendererFeatures.end(),
                                               [](const auto& f) { return f && f->isActive(); })) ||
                          !effects.empty();
    auto bindTarget = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, static_cast<int>(pixels.x), static_cast<int>(pixels.y));
    };
    auto drawGizmos = [&] {
        if (Gizmos::debugView && !camera.targetTexture) gizmos_.Draw(camera, device_, shaders_, view);
    };
    if (!extended) {
        bindTarget();
        world_.Draw(camera, device_, shaders_, view, clear);
        drawGizmos();
        return;
    }

    auto color = RenderTexture::GetTemporary(static_cast<int>(pixels.x), static_cast<int>(pixels.y), 16);
    ScriptableRenderer renderer(camera, color);
    if (data)
        for (const auto& feature : data->rendererFeatures)
            if (feature && feature->isActive()) feature->AddRenderPasses(renderer);
    std::vector<ScriptableRenderPass*> passes = renderer.passes();
    std::stable_sort(passes.begin(), passes.end(),
                     [](auto* a, auto* b) { return a->renderPassEvent < b->renderPassEvent; });
    auto run = [&](ScriptableRenderPass* pass) {
        color->Bind();
        pass->Configure();
        pass->Execute(*this);
    };

    color->Bind();
    // A camera that does not clear is laid over what its target holds: draw on transparent black.
    if (clear)
        device_.Clear(camera.backgroundColor);
    else
        device_.Clear(Color{0, 0, 0, 0});
    auto opaque = std::find_if(passes.begin(), passes.end(),
                               [](auto* p) { return p->renderPassEvent >= RenderPassEvent::AfterRenderingOpaques; });
    std::for_each(passes.begin(), opaque, run);
    color->Bind();
    world_.Draw(camera, device_, shaders_, view, false);
    std::for_each(opaque, passes.end(), run);

    for (ImageEffect* effect : effects) {
        auto next = RenderTexture::GetTemporary(color->width(), color->height(), 16);
        effect->OnRenderImage(*this, *color, *next);
        RenderTexture::ReleaseTemporary(color);
        color = next;
    }
    blitter_.Blit(device_, shaders_, *color, nullptr, nullptr, target, pixels, !clear);
    RenderTexture::ReleaseTemporary(color);
    bindTarget();
    drawGizmos();
}

} // namespace engine::render
