#include "engine/render/WorldRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"

namespace engine::render {
namespace {

std::uint8_t Byte(float f) { return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); }

struct Item {
    SpriteRenderer* renderer;
    float distance;
};

} // namespace

void WorldRenderer::Draw(const Camera& camera, RenderDevice& device, ShaderLibrary& shaders, Vector2 size, bool clear,
                         int layerMask, const Material* overrideMaterial) {
    if (clear) device.Clear(camera.backgroundColor);
    const Transform* eye = camera.transform();
    const Quaternion toCamera = eye->rotation().Inverse();
    const Vector3 eyePosition = eye->position();
    const float aspect = size.y > 0 ? size.x / size.y : 1;

    std::vector<Item> items;
    for (SpriteRenderer* r : SpriteRenderer::all()) {
        if (!(camera.cullingMask & layerMask & (1 << (r->sceneObject()->layer() & 31)))) continue;
        float z = (toCamera * (r->transform()->position() - eyePosition)).z;
        if (z < camera.nearClipPlane || z > camera.farClipPlane) continue;
        items.push_back({r, z});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
        return a.distance > b.distance;
    });

    for (const Item& item : items) {
        SpriteRenderer& r = *item.renderer;
        const Sprite* sprite = r.sprite.get();
        const std::shared_ptr<Texture> texture = sprite ? sprite->texture() : nullptr;
        Rect area{-0.5f, -0.5f, 1, 1};
        Rect uv{0, 0, 1, 1};
        if (sprite) {
            Rect px = sprite->rect();
            area = {-px.width * sprite->pivot().x / SpriteRenderer::pixelsPerUnit,
                    -px.height * sprite->pivot().y / SpriteRenderer::pixelsPerUnit, px.width / SpriteRenderer::pixelsPerUnit,
                    px.height / SpriteRenderer::pixelsPerUnit};
            if (texture && texture->width() > 0 && texture->height() > 0)
                uv = {px.x / texture->width(), px.y / texture->height(), px.width / texture->width(), px.height / texture->height()};
        }
        const Color c = r.color;
        const std::uint8_t cr = Byte(c.r), cg = Byte(c.g), cb = Byte(c.b), ca = Byte(c.a);
        vertices_.clear();
        // Bottom-left, top-left, top-right, bottom-right; texture rows run from the top.
        const Vector2 corners[4] = {{area.x, area.y}, {area.x, area.y + area.height},
                                    {area.x + area.width, area.y + area.height}, {area.x + area.width, area.y}};
        const Vector2 uvs[4] = {{uv.x, uv.y + uv.height}, {uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}};
        for (int i = 0; i < 4; ++i) {
            Vector3 local = toCamera * (r.transform()->TransformPoint({corners[i].x, corners[i].y, 0}) - eyePosition);
            float halfH = camera.orthographic ? camera.orthographicSize
                                              : std::max(local.z, 1e-4f) * std::tan(camera.fieldOfView * 3.14159265f / 360.0f);
            float halfW = halfH * aspect;
            vertices_.push_back({(local.x / halfW + 1) * 0.5f * size.x, (local.y / halfH + 1) * 0.5f * size.y, 0, cr, cg, cb,
                                 ca, uvs[i].x, uvs[i].y});
        }
        indices_ = {0, 1, 2, 0, 2, 3};
        buffer_.Upload(vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
        Program& program = shaders.Use(overrideMaterial ? *overrideMaterial : *r.material(), device.TextureOf(texture), device, size);
        device.DrawIndexed(program, buffer_, 0, indices_.size());
    }
}

} // namespace engine::render
