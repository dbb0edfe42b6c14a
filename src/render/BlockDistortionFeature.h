// A renderer feature running a full-screen distortion material over the camera image: copied through
// the material's pass into "_TemporaryColorTexture" and back. Without a material both copies are plain.
#pragma once
#include <memory>
#include <string>

#include "engine/renderer/RenderPipeline.h"

namespace halvor {

class BlockDistortionRenderPass : public engine::ScriptableRenderPass {
public:
    BlockDistortionRenderPass(int event, std::shared_ptr<engine::Material> material);
    void Execute(engine::RenderContext& context) override;

    std::shared_ptr<engine::Material> blitMaterial;
    std::shared_ptr<engine::RenderTexture> source;      // the camera colour target
    std::shared_ptr<engine::RenderTexture> destination; // the camera target
    std::string m_TemporaryColorTexture = "_TemporaryColorTexture";
    std::string m_ProfilerTag = "AirDistortion";
};

class BlockDistortionFeature : public engine::ScriptableRendererFeature {
public:
    // Nested: a namespace-level halvor::Settings would be a second definition of the shell's settings
    // (app/Settings.h), and the linker would keep one constructor for both.
    struct Settings {
        int Event = engine::RenderPassEvent::AfterRenderingOpaques;
        std::shared_ptr<engine::Material> AirDistortionMaterial;
    };

    BlockDistortionFeature() { name = "NewBlockDistortionFeature"; }
    void Create() override;
    void AddRenderPasses(engine::ScriptableRenderer& renderer) override;

    Settings settings;
    std::unique_ptr<BlockDistortionRenderPass> _airDistortionRenderPass;
};

} // namespace halvor
