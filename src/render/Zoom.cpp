/*
 * Runs the camera image through the lens material, handing it the public settings on each render.
 * SetPos writes tempPos, which OnFrame copies to pos, the value the shader receives.
 */
#include "render/Zoom.h"

#include "engine/renderer/Shader.h"
#include "render/EffectShaders.h"

namespace halvor {

const std::shared_ptr<engine::Material>& Zoom::material() {
    if (!looked_) {
        // Set before the lookup, so a shader that cannot be used is not searched for again on each
        // render.
        looked_ = true;
        EffectShaders::Register();
        auto shader = engine::Shader::Find(ShaderName);
        if (shader && shader->isSupported()) material_ = std::make_shared<engine::Material>("Zoom", ShaderName);
    }
    return material_;
}

void Zoom::SetPos(float x, float y) {
    if (material()) tempPos = {x, y};
}

void Zoom::OnRenderImage(engine::RenderContext& context, const engine::RenderTexture& source,
                         const engine::RenderTexture& destination) {
    const auto& m = material();
    if (m) {
        m->SetVector("_Pos", {pos.x, pos.y, 0, 0});
        m->SetFloat("_ZoomFactor", zoomFactor);
        m->SetFloat("_EdgeFactor", edgeFactor);
        m->SetFloat("_Size", size);
    }
    context.Blit(source, destination, m.get());
}

} // namespace halvor
