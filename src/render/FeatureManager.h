// Switches the mask and distortion features of the forward renderer on and off together and sets
// their materials, for the scripts. Starts with both off.
#pragma once
#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/graphics/Volume.h"
#include "engine/renderer/RenderPipeline.h"
#include "render/BlockDistortionFeature.h"
#include "render/RenderMaskFeature.h"

namespace halvor {

class FeatureManager : public engine::Behaviour {
public:
    static constexpr const char* MaskFeatureName = "NewRenderMaskFeature";
    static constexpr const char* DistortionFeatureName = "NewBlockDistortionFeature";

    engine::Volume* volume = nullptr;
    std::shared_ptr<engine::ForwardRendererData> rendererData;

    engine::ScriptableRendererFeature* GetFeature(const std::string& name) const;
    BlockDistortionFeature* GetBlockDistortionFeature(const std::string& name) const;
    // The argument is the material; the feature set is always the one of the fixed name.
    void SetBlockDistortionFeature(std::shared_ptr<engine::Material> material);
    void SetRenderMaskFeature(std::shared_ptr<engine::Material> material);
    void ChangeRenderState(bool state);
    // Nothing without a volume; otherwise the profile's component of that type, added when missing.
    engine::VolumeComponent* GetVolumeComponent(const std::string& type);

protected:
    void OnFirstRun() override;
};

} // namespace halvor
