/*
 * Draws the meshes, sprites and instanced batches one camera sees. Draw gathers the lights,
 * collects visible items into one list, sorts it and turns each item into vertices and indices.
 * All kinds then end in Submit, which uploads the data, sets the shader up and issues an instanced
 * draw. The vertex, index, pose and item buffers are members reused from item to item, so each
 * item must be submitted before the next one is built.
 */
#include "engine/renderer/WorldRenderer.h"

#include <algorithm>

#include "engine/graphics/Graphics.h"
#include "engine/resources/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/renderer/CameraProjection.h"
#include "engine/uikit/UIVertex.h"

namespace engine::render {
namespace {

// The transform's local-to-world matrix, exact for any hierarchy of placements.
Matrix4x4 ModelOf(const Transform& t) {
    // The columns are the images of the unit axes, less the image of the origin. An object at (5,
    // 0, 0) with scale 2 maps (1, 0, 0) to (7, 0, 0), so its x column is (2, 0, 0) and its last
    // column (5, 0, 0).
    const Vector3 o = t.TransformPoint({0, 0, 0}), x = t.TransformPoint({1, 0, 0}) - o,
                  y = t.TransformPoint({0, 1, 0}) - o, z = t.TransformPoint({0, 0, 1}) - o;
    Matrix4x4 m;
    const Vector3 columns[4] = {x, y, z, o};
    for (int c = 0; c < 4; ++c) m.m[c * 4] = columns[c].x, m.m[c * 4 + 1] = columns[c].y, m.m[c * 4 + 2] = columns[c].z;
    return m;
}

} // namespace

void WorldRenderer::Draw(const Camera& camera, RenderDevice& device, ShaderLibrary& shaders, Vector2 size, bool clear,
                         int layerMask, const Material* overrideMaterial) {
    if (clear) device.Clear(camera.backgroundColor);
    const CameraProjection projection(camera, size);
    const Pass pass{projection, device, shaders, size, overrideMaterial};
    lighting_.Gather();

    items_.clear();
    auto consider = [&](Behaviour* r, SpriteRenderer* sprite, Renderer* mesh, int order) {
        // A layer must be in both masks: layer 3 needs bit 8 in each. The & 31 keeps the shift
        // within the 32 bits of an int.
        if (!(camera.cullingMask & layerMask & (1 << (r->sceneObject()->layer() & 31)))) return;
        float z = projection.ToView(r->transform()->position()).z;
        // Decided by the object's position alone, so it is kept or dropped whole.
        if (z < camera.nearClipPlane || z > camera.farClipPlane) return;
        items_.push_back({sprite, mesh, nullptr, order, z});
    };
    for (SpriteRenderer* r : SpriteRenderer::all()) consider(r, r, nullptr, r->sortingOrder);
    for (MeshRenderer* r : MeshRenderer::all()) consider(r, nullptr, r, r->sortingOrder);
    for (SkinnedMeshRenderer* r : SkinnedMeshRenderer::all()) consider(r, nullptr, r, r->sortingOrder);
    // Instanced batches sort by their order, nearest of their kind within it (they span the scene).
    for (const Graphics::InstancedDraw& draw : Graphics::queued())
        if (camera.cullingMask & layerMask & (1 << (draw.layer & 31)))
            items_.push_back({nullptr, nullptr, &draw, draw.sortingOrder, 0});
    // Farther items go first so that nearer ones cover them, but the order outranks distance:
    // order 0 at depths 10 and 4 draws before order 1 at depth 20. Ties keep the order of
    // collection.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.distance > b.distance;
    });

    for (const Item& item : items_) {
        // Tested first because plain and skinned meshes share this field. The cast gives null for
        // sprites and batches, which fall through.
        if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(item.mesh)) {
            skinned->BakeMesh(pose_);
            DrawMesh(pose_, *skinned, pass);
        } else if (item.mesh) {
            auto* filter = item.mesh->sceneObject()->GetComponent<MeshFilter>();
            if (filter && filter->sharedMesh) DrawMesh(*filter->sharedMesh, *item.mesh, pass);
        } else if (item.sprite) {
            DrawSprite(*item.sprite, pass);
        } else {
            const Graphics::InstancedDraw& draw = *item.instanced;
            // The queued index is checked here, before it picks a submesh; a bad one skips just
            // this batch.
            if (draw.subMesh < 0 || draw.subMesh >= static_cast<int>(draw.mesh->subMeshes.size())) continue;
            AppendVertices(*draw.mesh);
            indices_ = draw.mesh->subMeshes[draw.subMesh];
            const Material& material = overrideMaterial ? *overrideMaterial : *draw.material;
            Submit(material, material.GetTexture("_MainTex"), nullptr, draw.matrices, pass);
        }
    }
}

// Replaces the vertices of the previous item. Missing texture coordinates become (0, 0) and
// missing colours the default Color32, so short arrays are not read past their end.
void WorldRenderer::AppendVertices(const Mesh& mesh) {
    vertices_.clear();
    for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
        const Vector3 p = mesh.vertices[v];
        const Vector2 uv = v < mesh.uv.size() ? mesh.uv[v] : Vector2{};
        const ui::Color32 c = v < mesh.colors.size() ? ui::Color32::From(mesh.colors[v]) : ui::Color32{};
        vertices_.push_back({p.x, p.y, p.z, c.r, c.g, c.b, c.a, uv.x, uv.y});
    }
}

// Draws the current vertices_ and indices_ once per model matrix. It may shorten indices_, so
// callers fill them again for each submesh. Sprites and batches pass no renderer and so get no
// lightmap.
void WorldRenderer::Submit(const Material& material, const std::shared_ptr<Texture>& texture, const Renderer* renderer,
                           std::span<const Matrix4x4> models, const Pass& pass) {
    // An index past the vertices would make the GPU read outside the buffer.
    std::erase_if(indices_, [&](std::uint32_t i) { return i >= vertices_.size(); });
    // Keeps whole triangles only: 7 indices become 6.
    indices_.resize(indices_.size() / 3 * 3);
    if (indices_.empty() || models.empty()) return;
    buffer_.Upload(vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
    buffer_.UploadInstances(models.data(), models.size());
    Program& program = pass.shaders.Use(material, pass.device.TextureOf(texture), pass.device, pass.size,
                                        ShaderLibrary::Positions::World);
    program.Set("u_WorldToClip", pass.projection.worldToClip());
    // Needs the program Use has just made current, and sets uniforms that Use does not.
    lighting_.Apply(program, pass.device, renderer);
    pass.device.DrawInstanced(program, buffer_, indices_.size(), models.size());
}

// The vertices are built once and shared by all submeshes; only the indices and the material
// change.
void WorldRenderer::DrawMesh(const Mesh& mesh, const Renderer& r, const Pass& pass) {
    AppendVertices(mesh);
    const Matrix4x4 model = ModelOf(*r.transform());
    for (std::size_t s = 0; s < mesh.subMeshes.size(); ++s) {
        const auto& material = r.MaterialFor(s);
        const Material* use = pass.overrideMaterial ? pass.overrideMaterial : material.get();
        // A submesh without a material is left out, unless an override supplies one.
        if (!use) continue;
        indices_ = mesh.subMeshes[s];
        Submit(*use, use->GetTexture("_MainTex"), &r, {&model, 1}, pass);
    }
}

void WorldRenderer::DrawSprite(SpriteRenderer& r, const Pass& pass) {
    const Sprite* sprite = r.sprite.get();
    const std::shared_ptr<Texture> texture = sprite ? sprite->texture() : nullptr;
    // Without a sprite, a unit square centred on the position is drawn with the full texture
    // range.
    Rect area{-0.5f, -0.5f, 1, 1};
    Rect uv{0, 0, 1, 1};
    if (sprite) {
        Rect px = sprite->rect();
        // The pivot lands on the object's position: 100x50 pixels with pivot (0.5, 0.5) at 100
        // pixels per unit give a corner at (-0.5, -0.25) and a size of 1 by 0.5.
        area = {-px.width * sprite->pivot().x / SpriteRenderer::pixelsPerUnit,
                -px.height * sprite->pivot().y / SpriteRenderer::pixelsPerUnit,
                px.width / SpriteRenderer::pixelsPerUnit, px.height / SpriteRenderer::pixelsPerUnit};
        // A texture without size keeps the full range, which avoids dividing by zero.
        if (texture && texture->width() > 0 && texture->height() > 0)
            uv = {px.x / texture->width(), px.y / texture->height(), px.width / texture->width(),
                  px.height / texture->height()};
    }
    const ui::Color32 c = ui::Color32::From(r.color);
    // Bottom-left, top-left, top-right, bottom-right; texture rows run from the top.
    vertices_ = {{area.x, area.y, 0, c.r, c.g, c.b, c.a, uv.x, uv.y + uv.height},
                 {area.x, area.y + area.height, 0, c.r, c.g, c.b, c.a, uv.x, uv.y},
                 {area.x + area.width, area.y + area.height, 0, c.r, c.g, c.b, c.a, uv.x + uv.width, uv.y},
                 {area.x + area.width, area.y, 0, c.r, c.g, c.b, c.a, uv.x + uv.width, uv.y + uv.height}};
    // Two triangles sharing the diagonal from bottom-left to top-right.
    indices_ = {0, 1, 2, 0, 2, 3};
    const Matrix4x4 model = ModelOf(*r.transform());
    // An override replaces the material but not the sprite's texture, whereas meshes take their
    // texture from the override too.
    Submit(pass.overrideMaterial ? *pass.overrideMaterial : *r.material(), texture, nullptr, {&model, 1}, pass);
}

} // namespace engine::render
