/*
 * Draws sprites, meshes and instanced batches as 2D triangles in one painter's-order pass. Draw
 * gathers what passes the layer and depth checks into a single list, sorts it, and then projects
 * each item's vertices on the CPU, uploads them and issues the draw call before going on to the
 * next. The scratch vectors and the vertex buffer are members that every item refills, so nothing
 * in them outlasts the item being drawn. The caller binds the target beforehand.
 */
#include "engine/render/WorldRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Graphics.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/render/CameraProjection.h"

namespace engine::render {
namespace {

// Clamps before scaling, so out-of-range colours saturate and do not wrap; 0.5 becomes 127.5 and
// rounds to 128.
std::uint8_t Byte(float f) { return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); }

// One entry of the draw list. Exactly one of the three pointers is set, and the draw loop picks
// its path by testing `instanced`, then `mesh`, and taking the rest as sprites.
struct Item {
    SpriteRenderer* sprite;
    MeshRenderer* mesh;
    const Graphics::InstancedDraw* instanced;
    int sortingOrder;
    float distance;
};

} // namespace

void WorldRenderer::Draw(const Camera& camera, RenderDevice& device, ShaderLibrary& shaders, Vector2 size, bool clear,
                         int layerMask, const Material* overrideMaterial) {
    if (clear) device.Clear(camera.backgroundColor);
    const CameraProjection projection(camera, size);

    std::vector<Item> items;
    auto consider = [&](Behaviour* r, SpriteRenderer* sprite, MeshRenderer* mesh, int order) {
        // The layer must be in both masks: layer 5 tests bit 32. Masking with 31 keeps the shift
        // within the width of an int.
        if (!(camera.cullingMask & layerMask & (1 << (r->sceneObject()->layer() & 31)))) return;
        // Only the object's position is tested against the clip planes, not its extent, so an
        // object straddling a plane is drawn or dropped whole.
        float z = projection.ToView(r->transform()->position()).z;
        if (z < camera.nearClipPlane || z > camera.farClipPlane) return;
        items.push_back({sprite, mesh, nullptr, order, z});
    };
    for (SpriteRenderer* r : SpriteRenderer::all()) consider(r, r, nullptr, r->sortingOrder);
    for (MeshRenderer* r : MeshRenderer::all()) consider(r, nullptr, r, r->sortingOrder);
    // Instanced batches sort by their order, nearest of their kind within it (they span the scene).
    for (const Graphics::InstancedDraw& draw : Graphics::queued())
        if (camera.cullingMask & layerMask & (1 << (draw.layer & 31)))
            items.push_back({nullptr, nullptr, &draw, draw.sortingOrder, 0});
    // With no depth test, this order alone decides what covers what. Within one sorting order,
    // distances 5 and 2 and a batch at 0 are drawn in that sequence. Being stable, the sort leaves
    // full ties as gathered: sprites, then meshes, then batches.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.distance > b.distance;
    });
    auto project = [&](Vector3 world) { return projection.ToPixels(world); };

    // Merges all instances of a batch into one vertex and index list, so that the whole batch
    // costs one upload and one draw call.
    auto drawInstanced = [&](const Graphics::InstancedDraw& draw) {
        const Mesh& mesh = *draw.mesh;
        if (draw.subMesh < 0 || draw.subMesh >= static_cast<int>(mesh.subMeshes.size())) return;
        vertices_.clear();
        indices_.clear();
        for (const Matrix4x4& m : draw.matrices) {
            // Mesh indices count from 0 for each instance, so they are moved to where its vertices
            // begin: with 4 vertices per mesh, index 2 of the second instance becomes 6.
            const auto base = static_cast<std::uint32_t>(vertices_.size());
            for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
                Vector2 p = project(m.MultiplyPoint(mesh.vertices[v]));
                // The uv and colour arrays may be shorter than the vertex array; vertices beyond
                // their end get uv (0, 0) and white.
                Vector2 uv = v < mesh.uv.size() ? mesh.uv[v] : Vector2{};
                Color c = v < mesh.colors.size() ? mesh.colors[v] : Color{1, 1, 1, 1};
                vertices_.push_back({p.x, p.y, 0, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a), uv.x, uv.y});
            }
            for (std::uint32_t i : mesh.subMeshes[draw.subMesh])
                if (i < mesh.vertices.size()) indices_.push_back(base + i);
        }
        // Cuts the list to whole triangles: 8 indices become 6.
        indices_.resize(indices_.size() / 3 * 3);
        if (indices_.empty()) return;
        const Material& material = overrideMaterial ? *overrideMaterial : *draw.material;
        buffer_.Upload(vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
        Program& program = shaders.Use(material, device.TextureOf(material.GetTexture("_MainTex")), device, size);
        device.DrawIndexed(program, buffer_, 0, indices_.size());
    };

    for (const Item& item : items) {
        if (item.instanced) {
            drawInstanced(*item.instanced);
            continue;
        }
        if (item.mesh) {
            DrawMesh(*item.mesh, project, device, shaders, size, overrideMaterial);
            continue;
        }
        SpriteRenderer& r = *item.sprite;
        const Sprite* sprite = r.sprite.get();
        const std::shared_ptr<Texture> texture = sprite ? sprite->texture() : nullptr;
        // Without a sprite, a unit square centred on the object is drawn with the full uv range.
        Rect area{-0.5f, -0.5f, 1, 1};
        Rect uv{0, 0, 1, 1};
        if (sprite) {
            Rect px = sprite->rect();
            // Places the pivot at the local origin. At 100 pixels per unit, a 200x100 sprite with
            // pivot (0.5, 0) covers x from -1 to 1 and y from 0 to 1.
            area = {-px.width * sprite->pivot().x / SpriteRenderer::pixelsPerUnit,
                    -px.height * sprite->pivot().y / SpriteRenderer::pixelsPerUnit,
                    px.width / SpriteRenderer::pixelsPerUnit, px.height / SpriteRenderer::pixelsPerUnit};
            // Turns the pixel rectangle into texture fractions: x = 64 in a texture 256 wide gives
            // 0.25. A texture without a size keeps the full range, which avoids dividing by zero.
            if (texture && texture->width() > 0 && texture->height() > 0)
                uv = {px.x / texture->width(), px.y / texture->height(), px.width / texture->width(),
                      px.height / texture->height()};
        }
        const Color c = r.color;
        const std::uint8_t cr = Byte(c.r), cg = Byte(c.g), cb = Byte(c.b), ca = Byte(c.a);
        vertices_.clear();
        // Bottom-left, top-left, top-right, bottom-right; texture rows run from the top.
        const Vector2 corners[4] = {{area.x, area.y},
                                    {area.x, area.y + area.height},
                                    {area.x + area.width, area.y + area.height},
                                    {area.x + area.width, area.y}};
        const Vector2 uvs[4] = {
            {uv.x, uv.y + uv.height}, {uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}};
        for (int i = 0; i < 4; ++i) {
            Vector2 p = project(r.transform()->TransformPoint({corners[i].x, corners[i].y, 0}));
            vertices_.push_back({p.x, p.y, 0, cr, cg, cb, ca, uvs[i].x, uvs[i].y});
        }
        // Two triangles that share the diagonal from bottom-left to top-right.
        indices_ = {0, 1, 2, 0, 2, 3};
        buffer_.Upload(vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
        // An override material replaces the shader and its properties, but the main texture still
        // comes from the sprite; meshes and batches take theirs from the material in use.
        Program& program =
            shaders.Use(overrideMaterial ? *overrideMaterial : *r.material(), device.TextureOf(texture), device, size);
        device.DrawIndexed(program, buffer_, 0, indices_.size());
    }
}

template <class Project>
void WorldRenderer::DrawMesh(MeshRenderer& r, const Project& project, RenderDevice& device, ShaderLibrary& shaders,
                             Vector2 size, const Material* overrideMaterial) {
    // Objects without a mesh filter, or whose filter has no mesh, draw nothing.
    auto* filter = r.sceneObject()->GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh) return;
    const Mesh& mesh = *filter->sharedMesh;
    // The vertices are projected once and kept for all sub-meshes; the loop below changes only the
    // indices.
    vertices_.clear();
    for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
        Vector2 p = project(r.transform()->TransformPoint(mesh.vertices[v]));
        Vector2 uv = v < mesh.uv.size() ? mesh.uv[v] : Vector2{};
        Color c = v < mesh.colors.size() ? mesh.colors[v] : Color{1, 1, 1, 1};
        vertices_.push_back({p.x, p.y, 0, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a), uv.x, uv.y});
    }
    for (std::size_t s = 0; s < mesh.subMeshes.size(); ++s) {
        const auto& material = r.MaterialFor(s);
        const Material* use = overrideMaterial ? overrideMaterial : material.get();
        // A sub-mesh with neither an override nor a material of its own is skipped, and the others
        // still draw.
        if (!use) continue;
        // Works on a copy, because the filtering and trimming below must not alter the shared
        // mesh.
        indices_ = mesh.subMeshes[s];
        std::erase_if(indices_, [&](std::uint32_t i) { return i >= vertices_.size(); });
        indices_.resize(indices_.size() / 3 * 3);
        if (indices_.empty()) continue;
        buffer_.Upload(vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
        Program& program = shaders.Use(*use, device.TextureOf(use->GetTexture("_MainTex")), device, size);
        device.DrawIndexed(program, buffer_, 0, indices_.size());
    }
}

} // namespace engine::render
