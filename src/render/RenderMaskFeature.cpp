/*
 * Feeds a mask texture to shaders in two steps: Configure makes, publishes and clears the target,
 * then Execute draws the chosen layers into it. The feature owns both the settings and the pass
 * that points at them.
 */
#include "render/RenderMaskFeature.h"

#include "engine/renderer/ScreenRenderer.h"
#include "render/PropertyIds.h"

namespace halvor {

// The pointer is read here and kept, so it must not be null and must outlive the pass.
RenderMaskRenderPass::RenderMaskRenderPass(RenderMaskSetting* setting)
    : m_SoildColorID(PropertyIds::Of("_MaskSoildColor")), m_Setting(setting), m_FilteringSettings(setting->LayerMask) {
    renderPassEvent = setting->Event;
}

void RenderMaskRenderPass::Configure() {
    // A fresh temporary target each time, under the property's name, cleared to black.
    if (target_) engine::RenderTexture::ReleaseTemporary(target_);
    target_ = engine::RenderTexture::GetTemporary(TargetSize, TargetSize, 16);
    engine::RenderPipeline::SetGlobalTexture(PropertyIds::Name(m_SoildColorID), target_);
    if (auto* renderer = engine::render::ScreenRenderer::current()) {
        renderer->device().BindFramebuffer(target_->framebuffer());
        renderer->device().Clear({0, 0, 0, 1});
    }
}

void RenderMaskRenderPass::Execute(engine::RenderContext& context) {
    // Read again on each run, so a changed layer mask applies without calling Create; a changed
    // Event does need Create.
    m_FilteringSettings = m_Setting->LayerMask;
    if (auto* renderer = engine::render::ScreenRenderer::current())
        renderer->device().BindFramebuffer(target_->framebuffer());
    context.DrawRenderers(m_FilteringSettings, m_Setting->Material.get());
}

void RenderMaskFeature::Create() {
    m_ScriptableMaskRenderPass = std::make_unique<RenderMaskRenderPass>(&Setting);
    m_ScriptableMaskRenderPass->renderPassEvent = Setting.Event;
}

void RenderMaskFeature::AddRenderPasses(engine::ScriptableRenderer& renderer) {
    if (!m_ScriptableMaskRenderPass) Create();
    renderer.EnqueuePass(m_ScriptableMaskRenderPass.get());
}

} // namespace halvor
