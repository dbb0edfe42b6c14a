#include "engine/renderer/SceneLighting.h"

#include <GLES3/gl3.h>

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
        if (light->type != LightType::Point || light->range <= 0) continue;
        const Vector3 p = light->transform()->position();
        float* position = positions_ + count_ * 4;
        float* color = colors_ + count_ * 4;
        position[0] = p.x, position[1] = p.y, position[2] = p.z, position[3] = light->range;
        color[0] = light->color.r * light->intensity, color[1] = light->color.g * light->intensity;
        color[2] = light->color.b * light->intensity, color[3] = 1;
        ++count_;
    }
}

void SceneLighting::Apply(Program& program, RenderDevice& device, const Renderer* renderer) const {
    const int lightCount = program.Uniform("u_LightCount");
    if (lightCount < 0) return;
    glUniform1i(lightCount, count_);
    glUniform4fv(program.Uniform("u_LightPosition"), MaxLights, positions_);
    glUniform4fv(program.Uniform("u_LightColor"), MaxLights, colors_);
    const Color ambient = RenderSettings::ambientLight;
    glUniform4f(program.Uniform("u_Ambient"), ambient.r, ambient.g, ambient.b, ambient.a);

    const auto& maps = LightmapSettings::lightmaps();
    const LightmapData* map = nullptr;
    if (renderer && renderer->lightmapIndex >= 0 && renderer->lightmapIndex < static_cast<int>(maps.size()) &&
        maps[renderer->lightmapIndex].lightmapColor)
        map = &maps[renderer->lightmapIndex];
    glUniform1i(program.Uniform("u_LightmapMode"), !map ? 0 : map->lightmapDir ? 2 : 1);
    if (!map) return;
    const Vector4& so = renderer->lightmapScaleOffset;
    glUniform4fv(program.Uniform("u_LightmapScaleOffset"), 1, so.data());
    glActiveTexture(GL_TEXTURE0 + LightmapUnit);
    glBindTexture(GL_TEXTURE_2D, device.TextureOf(map->lightmapColor));
    glUniform1i(program.Uniform("u_Lightmap"), LightmapUnit);
    glActiveTexture(GL_TEXTURE0 + LightmapDirUnit);
    glBindTexture(GL_TEXTURE_2D, device.TextureOf(map->lightmapDir));
    glUniform1i(program.Uniform("u_LightmapDir"), LightmapDirUnit);
    glActiveTexture(GL_TEXTURE0);
}

} // namespace engine::render
