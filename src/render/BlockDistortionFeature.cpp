/*
 * AddRenderPasses refreshes one long-lived pass with the current material and camera colour target
 * and enqueues it; Execute then sends that target through a temporary texture of the same size.
 * The material is reread at each enqueue, so swapping it needs no new Create, whereas Event is
 * read in Create.
 */
#include "render/BlockDistortionFeature.h"

namespace halvor {

BlockDistortionRenderPass::BlockDistortionRenderPass(int event, std::shared_ptr<engine::Material> material)
    : blitMaterial(std::move(material)) {
    renderPassEvent = event;
}

void BlockDistortionRenderPass::Execute(engine::RenderContext& context) {
    if (!source) return;
    // The camera target's size, no depth.
    auto temporary = engine::RenderTexture::GetTemporary(source->width(), source->height(), 0);
    temporary->name = m_TemporaryColorTexture;
    // A texture should not be sampled while it is being drawn to, hence the detour; the way back
    // has no material, so the effect is applied once.
    context.Blit(*source, *temporary, blitMaterial.get());
    context.Blit(*temporary, *source, nullptr);
    engine::RenderTexture::ReleaseTemporary(temporary);
}

void BlockDistortionFeature::Create() {
    _airDistortionRenderPass =
        std::make_unique<BlockDistortionRenderPass>(settings.Event, settings.AirDistortionMaterial);
}

void BlockDistortionFeature::AddRenderPasses(engine::ScriptableRenderer& renderer) {
    if (!_airDistortionRenderPass) Create();
    _airDistortionRenderPass->blitMaterial = settings.AirDistortionMaterial;
    _airDistortionRenderPass->source = renderer.cameraColorTarget();
    _airDistortionRenderPass->destination = renderer.cameraColorTarget();
    renderer.EnqueuePass(_airDistortionRenderPass.get());
}

} // namespace halvor
