// Draws the debug view's gizmo lines over a camera's picture: every line a thin quad in target pixels,
// clipped at the near plane, all of them in one draw through the "UI/Default" program.
#pragma once
#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/resources/Material.h"
#include "engine/renderer/RenderDevice.h"
#include "engine/renderer/ShaderLibrary.h"

namespace engine::render {

class GizmoRenderer {
public:
    static constexpr float LineWidth = 3; // view pixels

    // Into the bound target, whose viewport spans `size` view pixels.
    void Draw(const Camera& camera, RenderDevice& device, ShaderLibrary& shaders, Vector2 size);

private:
    Material material_{"Gizmos", "UI/Default"};
    VertexBuffer buffer_;
    std::vector<Vertex2D> vertices_;
    std::vector<std::uint32_t> indices_;
};

} // namespace engine::render
