// Full-screen copies: a render texture drawn over the whole bound target through a material's shader
// (the source as "_MainTex"), or copied unchanged without one. The copy replaces what was there
// unless blending is asked for.
#pragma once
#include "engine/resources/Material.h"
#include "engine/renderer/RenderDevice.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/ShaderLibrary.h"

namespace engine::render {

class Blitter {
public:
    // Binds `destination` (or the framebuffer `fallback` of the given size when it is null) and draws.
    void Blit(RenderDevice& device, ShaderLibrary& shaders, const RenderTexture& source,
              const RenderTexture* destination, const Material* material, unsigned fallback = 0,
              Vector2 fallbackSize = {}, bool blend = false);

private:
    VertexBuffer buffer_;
};

} // namespace engine::render
