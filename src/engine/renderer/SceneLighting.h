// The lighting a lit draw of the world pass takes: up to eight enabled point lights (position and range,
// colour times intensity), the ambient light, and the lightmap pair its renderer points into.
#pragma once
#include "engine/graphics/Renderer.h"
#include "engine/renderer/RenderDevice.h"

namespace engine::render {

class SceneLighting {
public:
    static constexpr int MaxLights = 8;
    // Takes the scene's lights as they are now; once per pass.
    void Gather();
    // Sets the lighting uniforms of a lit program; programs without them are left alone.
    void Apply(Program& program, RenderDevice& device, const Renderer* renderer) const;

private:
    int count_ = 0;
    float positions_[MaxLights * 4] = {};
    float colors_[MaxLights * 4] = {};
};

} // namespace engine::render
