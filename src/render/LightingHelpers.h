// Lighting components of scene objects: lamps and glows that brighten as the day-cycle sky loses its
// sun, baked lightmaps brought in by an object template, and a light that removes itself.
#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/Renderer.h"

namespace halvor {

// Intensity = (1 - sun visibility) x the authored intensity.
class PointLightControl : public engine::Behaviour {
public:
    engine::Light* lightComp = nullptr;
    float lightsIntensity = 0;
    float curSunVisibility = 0.0001f;

protected:
    void OnCreate() override;
    void OnFrame() override;
};

// Start colour = transparent black blended to the authored colour by (1 - sun visibility).
class PointLightEffectControl : public engine::Behaviour {
public:
    engine::ParticleSystem* particleComp = nullptr;
    engine::Color lightsIntensity;
    float curSunVisibility = 0.0001f;

protected:
    void OnCreate() override;
    void OnFrame() override;
};

struct RendererInfo {
    engine::Renderer* renderer = nullptr;
    int lightmapIndex = 0;
    engine::Vector4 lightmapOffsetScale{1, 1, 0, 0};
};

// Appends the template's lightmaps to the scene's and points its renderers at them. The entries are
// given back when the instance goes (emptied, and dropped from the end of the list), so spawning and
// despawning instances does not grow the list without end.
class PrefabLightmapUtil : public engine::Behaviour {
public:
    std::vector<RendererInfo> m_RendererInfo;
    std::vector<std::shared_ptr<engine::Texture>> m_LightmapsColor;
    std::vector<std::shared_ptr<engine::Texture>> lightmapsDir;

protected:
    // The first run: the template's records are filled in after the component is added.
    void OnFirstRun() override;
    void OnDestroy() override;

private:
    std::size_t m_First = 0, m_Count = 0; // this instance's entries in the scene's list
};

// Destroys its object once more than 3 seconds of frame time have passed since its first run.
class DeleteLight : public engine::Behaviour {
protected:
    void OnFrame() override;

private:
    float m_Elapsed = 0;
};

} // namespace halvor
