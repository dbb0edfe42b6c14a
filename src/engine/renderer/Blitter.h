// Full-screen copies: a framebuffer's colour drawn over the whole of another through a material's shader
// (the source as "_MainTex"), or copied unchanged without one. The copy replaces what was there
// unless blending is asked for.
#pragma once
#include "engine/resources/Material.h"
#include "engine/renderer/RenderDevice.h"
#include "engine/renderer/ShaderLibrary.h"

namespace engine::render {

class Blitter {
public:
    // Binds `destination` and draws.
    void Blit(RenderDevice& device, ShaderLibrary& shaders, const Framebuffer& source, const Framebuffer& destination,
              const Material* material, bool blend = false);

private:
    VertexBuffer buffer_;
};

} // namespace engine::render
