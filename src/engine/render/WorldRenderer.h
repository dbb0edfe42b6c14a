// The world pass of a camera: its background, then the sprite and mesh renderers of the layers in its
// culling mask, lower sorting orders first and, within one order, farther ones first. Corners are projected on
// the CPU into target pixels, so every material draws with the same vertex layout as the UI.
#pragma once
#include <vector>

#include "engine/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ShaderLibrary.h"

namespace engine {
class MeshRenderer;
}

namespace engine::render {

class WorldRenderer {
public:
    // Draws into the bound target, whose viewport spans `size` view pixels; `clear` fills the background
    // first. Only layers in both the camera's mask and `layerMask`; `overrideMaterial` replaces every
    // renderer's own material when given.
    void Draw(const Camera& camera, RenderDevice& device, ShaderLibrary& shaders, Vector2 size, bool clear,
              int layerMask = -1, const Material* overrideMaterial = nullptr);

private:
    template <class Project>
    void DrawMesh(MeshRenderer& renderer, const Project& project, RenderDevice& device, ShaderLibrary& shaders,
                  Vector2 size, const Material* overrideMaterial);

    VertexBuffer buffer_;
    std::vector<Vertex2D> vertices_;
    std::vector<std::uint32_t> indices_;
};

} // namespace engine::render
