// Lights of the scene and its baked lighting: a point light (colour, intensity, range), the ambient
// light, and the list of lightmaps as (colour, direction) texture pairs that renderers point into.
// Lit materials ("Custom/Lit") are drawn with them.
#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/EnabledList.h"
#include "engine/resources/Material.h"
#include "engine/resources/Texture.h"

namespace engine {

enum class LightType { Point, Directional };

// Light::all() lists the enabled lights in the order they were enabled.
class Light : public EnabledList<Light, Behaviour> {
public:
    LightType type = LightType::Point;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;
};

// What lights a lit surface that no light and no lightmap reaches.
struct RenderSettings {
    static Color ambientLight;
};

struct LightmapData {
    std::shared_ptr<Texture> lightmapColor;
    std::shared_ptr<Texture> lightmapDir;
};

class LightmapSettings {
public:
    static const std::vector<LightmapData>& lightmaps();
    static void SetLightmaps(std::vector<LightmapData> maps);
};

} // namespace engine
