/*
 * Collects point lights into flat arrays and hands them to shader programs as uniforms. Gather
 * fills the arrays once, then Apply copies them into each program drawn with and adds that
 * renderer's own lightmap. Lights changed in between show only after the next Gather.
 */
#include "engine/renderer/SceneLighting.h"

#include "engine/graphics/Light.h"
#include "engine/scene/Transform.h"

namespace engine::render {
namespace {
// Past the units the material's own textures take.
constexpr int LightmapUnit = 14, LightmapDirUnit = 15;
} // namespace

void SceneLighting::Gather() {
    count_ = 0;
    for (const Light* light : Light::all()) {
        if (count_ == MaxLights) break;
        // The lit shader divides by the range squared, so a zero range must stay out.
        if (light->type != LightType::Point || light->range <= 0) continue;
        const Vector3 p = light->transform()->position();
        float* position = positions_ + count_ * 4;
        float* color = colors_ + count_ * 4;
        // The fourth component carries the range for the shader's fade: at distance 5 with range
        // 10 it is (1 - 25/100) squared, about 0.56.
        position[0] = p.x, position[1] = p.y, position[2] = p.z, position[3] = light->range;
        color[0] = light->color.r * light->intensity, color[1] = light->color.g * light->intensity;
        color[2] = light->color.b * light->intensity, color[3] = 1;
        ++count_;
    }
}

void SceneLighting::Apply(Program& program, RenderDevice& device, const Renderer* renderer) const {
    // A negative location means the program has no such uniform, so it is not lit.
    if (program.Uniform("u_LightCount") < 0) return;
    program.Set("u_LightCount", count_);
    program.SetVectors("u_LightPosition", positions_, MaxLights);
    program.SetVectors("u_LightColor", colors_, MaxLights);
    program.Set("u_Ambient", RenderSettings::ambientLight);

    const auto& maps = LightmapSettings::lightmaps();
    const LightmapData* map = nullptr;
    if (renderer && renderer->lightmapIndex >= 0 && renderer->lightmapIndex < static_cast<int>(maps.size()) &&
        maps[renderer->lightmapIndex].lightmapColor)
        map = &maps[renderer->lightmapIndex];
    // Set even without a map, or the program would keep the mode of its previous draw. 1 is colour
    // only, 2 adds the direction map.
    program.Set("u_LightmapMode", !map ? 0 : map->lightmapDir ? 2 : 1);
    if (!map) return;
    program.SetVectors("u_LightmapScaleOffset", renderer->lightmapScaleOffset.data());
    device.BindTexture(LightmapUnit, map->lightmapColor);
    program.Set("u_Lightmap", LightmapUnit);
    device.BindTexture(LightmapDirUnit, map->lightmapDir);
    program.Set("u_LightmapDir", LightmapDirUnit);
}

} // namespace engine::render
