/*
 * Keeps the enabled lights and the current lightmaps in function-local statics, built on first use
 * and so ready even during static initialization.
 */
#include "engine/Light.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<LightmapData>& Maps() {
    static std::vector<LightmapData> maps;
    return maps;
}
std::vector<Light*>& Lights() {
    static std::vector<Light*> lights;
    return lights;
}
} // namespace

Color RenderSettings::ambientLight{0.2f, 0.2f, 0.2f, 1};

const std::vector<Light*>& Light::all() { return Lights(); }
void Light::OnEnable() { Lights().push_back(this); }
void Light::OnDisable() { std::erase(Lights(), this); }

const std::vector<LightmapData>& LightmapSettings::lightmaps() { return Maps(); }
// Replaces the whole list; a reference from lightmaps() then shows the new maps.
void LightmapSettings::SetLightmaps(std::vector<LightmapData> maps) { Maps() = std::move(maps); }

} // namespace engine
