// A renderer feature drawing chosen layers with one override material into a small 128 x 128 target
// that shaders sample as "_MaskSoildColor".
#pragma once
#include <memory>

#include "engine/renderer/RenderPipeline.h"

namespace halvor {

struct RenderMaskSetting {
    int Event = engine::RenderPassEvent::AfterRenderingOpaques;
    int LayerMask = 0;
    std::shared_ptr<engine::Material> Material;
};

class RenderMaskRenderPass : public engine::ScriptableRenderPass {
public:
    static constexpr int TargetSize = 128;
    explicit RenderMaskRenderPass(RenderMaskSetting* setting);
    void Configure() override;
    void Execute(engine::RenderContext& context) override;

    int m_SoildColorID;
    const char* m_ShaderTag = "UniversalForward";
    RenderMaskSetting* m_Setting;
    int m_FilteringSettings; // the layers drawn, from the setting

private:
    std::shared_ptr<engine::RenderTexture> target_;
};

class RenderMaskFeature : public engine::ScriptableRendererFeature {
public:
    RenderMaskFeature() { name = "NewRenderMaskFeature"; }
    void Create() override;
    void AddRenderPasses(engine::ScriptableRenderer& renderer) override;

    RenderMaskSetting Setting;
    std::unique_ptr<RenderMaskRenderPass> m_ScriptableMaskRenderPass;
};

} // namespace halvor
