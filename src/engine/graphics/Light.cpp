/*
 * Holds the ambient colour and the one shared list of lightmaps.
 */
#include "engine/graphics/Light.h"

namespace engine {
namespace {
std::vector<LightmapData>& Maps() {
    static std::vector<LightmapData> maps;
    return maps;
}
} // namespace

Color RenderSettings::ambientLight{0.2f, 0.2f, 0.2f, 1};

const std::vector<LightmapData>& LightmapSettings::lightmaps() { return Maps(); }
// Replaces the whole list, so indices kept by renderers then refer to the new maps.
void LightmapSettings::SetLightmaps(std::vector<LightmapData> maps) { Maps() = std::move(maps); }

} // namespace engine
