// The world pass of a camera: its background, then the sprite and mesh renderers of the layers in its
// culling mask (skinned ones in their current pose), lower sorting orders first and, within one order, farther ones first. Meshes keep their
// own positions and the vertex stage places them: each renderer is one instance with its model matrix,
// and an instanced batch is one draw of all its matrices. Lit materials get the scene's lighting.
#pragma once
#include <span>
#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/Mesh.h"
#include "engine/renderer/RenderDevice.h"
#include "engine/renderer/SceneLighting.h"
#include "engine/renderer/ShaderLibrary.h"

namespace engine {
class MeshRenderer;
class SpriteRenderer;
} // namespace engine

namespace engine::render {

class CameraProjection;

class WorldRenderer {
public:
    // Draws into the bound target, whose viewport spans `size` view pixels; `clear` fills the background
    // first. Only layers in both the camera's mask and `layerMask`; `overrideMaterial` replaces every
    // renderer's own material when given.
    void Draw(const Camera& camera, RenderDevice& device, ShaderLibrary& shaders, Vector2 size, bool clear,
              int layerMask = -1, const Material* overrideMaterial = nullptr);

private:
    // One renderer or instanced batch of the pass, in drawing order once sorted.
    struct Item {
        SpriteRenderer* sprite;
        Renderer* mesh; // a mesh renderer or a skinned one
        const Graphics::InstancedDraw* instanced;
        int sortingOrder;
        float distance;
    };
    struct Pass {
        const CameraProjection& projection;
        RenderDevice& device;
        ShaderLibrary& shaders;
        Vector2 size;
        const Material* overrideMaterial;
    };
    void DrawMesh(const Mesh& mesh, const Renderer& renderer, const Pass& pass);
    void DrawSprite(SpriteRenderer& renderer, const Pass& pass);
    // vertices_ as one mesh with the triangles of indices_, drawn once per model matrix.
    void Submit(const Material& material, const std::shared_ptr<Texture>& texture, const Renderer* renderer,
                std::span<const Matrix4x4> models, const Pass& pass);
    void AppendVertices(const Mesh& mesh);

    VertexBuffer buffer_{true};
    std::vector<Vertex2D> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Item> items_; // kept between frames for its capacity
    SceneLighting lighting_;
    Mesh pose_; // a skinned mesh's current pose
};

} // namespace engine::render
