/*
 * Groups four independent components. Two scale a light or an emitter down as the sun becomes
 * visible, remembering the authored value in OnCreate and acting when the visibility changes. One
 * appends a prefab's lightmaps to the global list and takes them back on destruction; the last
 * removes its object after a short life.
 */
#include "render/LightingHelpers.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/graphics/TimeOfDaySky.h"

namespace halvor {

void PointLightControl::OnCreate() {
    lightComp = sceneObject()->GetComponent<engine::Light>();
    if (lightComp) lightsIntensity = lightComp->intensity;
}

void PointLightControl::OnFrame() {
    const engine::TimeOfDaySky* sky = engine::TimeOfDaySky::instance();
    if (!lightComp || !sky || sky->sunVisibility() == curSunVisibility) return;
    curSunVisibility = sky->sunVisibility();
    // Scaled from the authored intensity, not the current one: an authored 2 at visibility 0.75
    // gives 0.5.
    lightComp->intensity = (1 - curSunVisibility) * lightsIntensity;
}

void PointLightEffectControl::OnCreate() {
    particleComp = sceneObject()->GetComponent<engine::ParticleSystem>();
    if (particleComp) lightsIntensity = particleComp->startColor;
}

void PointLightEffectControl::OnFrame() {
    const engine::TimeOfDaySky* sky = engine::TimeOfDaySky::instance();
    if (!particleComp || !sky || sky->sunVisibility() == curSunVisibility) return;
    curSunVisibility = sky->sunVisibility();
    const float k = 1 - curSunVisibility;
    // Starting from the authored colour keeps repeated changes from compounding.
    const engine::Color c = lightsIntensity;
    particleComp->startColor = {c.r * k, c.g * k, c.b * k, c.a * k};
    // This restart is why an unchanged visibility returns early above: otherwise the emitter would
    // start over each frame.
    particleComp->Stop();
    particleComp->Play();
}

void PrefabLightmapUtil::OnFirstRun() {
    if (m_RendererInfo.empty()) return;
    std::vector<engine::LightmapData> maps = engine::LightmapSettings::lightmaps();
    // New maps go after those already there, so existing indices stay valid.
    m_First = maps.size();
    for (std::size_t i = 0; i < m_LightmapsColor.size(); ++i)
        maps.push_back({m_LightmapsColor[i], i < lightmapsDir.size() ? lightmapsDir[i] : nullptr});
    m_Count = maps.size() - m_First;
    for (const RendererInfo& info : m_RendererInfo) {
        if (!info.renderer) continue;
        // Stored indices are relative to this prefab's own maps: with 5 maps already present,
        // stored index 1 becomes 6.
        info.renderer->lightmapIndex = static_cast<int>(m_First) + info.lightmapIndex;
        info.renderer->lightmapScaleOffset = info.lightmapOffsetScale;
    }
    engine::LightmapSettings::SetLightmaps(std::move(maps));
}

void PrefabLightmapUtil::OnDestroy() {
    if (m_Count == 0) return;
    std::vector<engine::LightmapData> maps = engine::LightmapSettings::lightmaps();
    // Emptied in place so the other instances' indices stay right; empty entries at the end go.
    for (std::size_t i = m_First; i < m_First + m_Count && i < maps.size(); ++i) maps[i] = {};
    while (!maps.empty() && !maps.back().lightmapColor && !maps.back().lightmapDir) maps.pop_back();
    // If this instance held entries 3 and 4 of 7, the length stays 7; once 5 and 6 are emptied
    // too, it drops to 3.
    engine::LightmapSettings::SetLightmaps(std::move(maps));
    m_Count = 0;
}

void DeleteLight::OnFrame() {
    m_Elapsed += engine::Time::deltaTime();
    // The first frame past 3 seconds removes the object; a sum of exactly 3 waits for another
    // frame.
    if (m_Elapsed > 3) engine::SceneObject::Destroy(sceneObject());
}

} // namespace halvor
