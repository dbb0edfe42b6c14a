/*
 * Finds renderer features by name in rendererData and changes them in place. Lookups are repeated
 * on each call and not cached, so replacing rendererData takes effect at the next call. Volume
 * access is separate: it uses the Volume picked up from this object in OnFirstRun.
 */
#include "render/FeatureManager.h"

#include "engine/scene/Log.h"
#include "engine/scene/SceneObject.h"

namespace halvor {

engine::ScriptableRendererFeature* FeatureManager::GetFeature(const std::string& name) const {
    if (!rendererData) return nullptr;
    // The first feature with the name wins. The pointer returned is borrowed; the list keeps
    // ownership.
    for (const auto& feature : rendererData->rendererFeatures)
        if (feature && feature->name == name) return feature.get();
    return nullptr;
}

BlockDistortionFeature* FeatureManager::GetBlockDistortionFeature(const std::string& name) const {
    // Null both when no feature has the name and when the one found is of another type, so callers
    // need a single check.
    return dynamic_cast<BlockDistortionFeature*>(GetFeature(name));
}

// A missing feature is reported and skipped, so one absent feature leaves the other working.
void FeatureManager::SetBlockDistortionFeature(std::shared_ptr<engine::Material> material) {
    if (auto* feature = GetBlockDistortionFeature(DistortionFeatureName))
        feature->settings.AirDistortionMaterial = std::move(material);
    else
        engine::Log::Warning(std::string("FeatureManager: no ") + DistortionFeatureName);
}

void FeatureManager::SetRenderMaskFeature(std::shared_ptr<engine::Material> material) {
    if (auto* feature = dynamic_cast<RenderMaskFeature*>(GetFeature(MaskFeatureName)))
        feature->Setting.Material = std::move(material);
    else
        engine::Log::Warning(std::string("FeatureManager: no ") + MaskFeatureName);
}

void FeatureManager::ChangeRenderState(bool state) {
    for (const char* name : {MaskFeatureName, DistortionFeatureName}) {
        // Works on the base type, so the name alone has to match here, unlike in the setters.
        if (auto* feature = GetFeature(name))
            feature->SetActive(state);
        else
            engine::Log::Warning(std::string("FeatureManager: no ") + name);
    }
}

engine::VolumeComponent* FeatureManager::GetVolumeComponent(const std::string& type) {
    if (!volume || !volume->profile) return nullptr;
    return volume->profile->Add(type, false);
}

void FeatureManager::OnFirstRun() {
    volume = sceneObject()->GetComponent<engine::Volume>();
    // Without rendererData this logs two warnings, one per name.
    ChangeRenderState(false);
}

} // namespace halvor
