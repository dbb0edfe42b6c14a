/*
 * Turns the gizmo lines into quads on the CPU and submits them as one batch. Each line goes from
 * world space through the near-plane clip to pixels, then is widened there, so its thickness does
 * not depend on distance. The vectors are members so that their storage is reused between calls.
 */
#include "engine/renderer/GizmoRenderer.h"

#include <cmath>

#include "engine/graphics/Gizmos.h"
#include "engine/renderer/CameraProjection.h"
#include "engine/uikit/UIVertex.h"

namespace engine::render {
void GizmoRenderer::Draw(const Camera& camera, RenderDevice& device, ShaderLibrary& shaders, Vector2 size) {
    const CameraProjection projection(camera, size);
    const float nearZ = camera.nearClipPlane;
    vertices_.clear();
    indices_.clear();
    for (const GizmoLine& line : Gizmos::lines()) {
        Vector3 a = line.from, b = line.to;
        const float za = projection.ToView(a).z, zb = projection.ToView(b).z;
        // With both ends in front of the plane dropped, at most one clip below runs and its
        // divisor is not zero. For near 0.3, za -0.7 and zb 1.3, a moves by 1.0 / 2.0, half way to
        // b.
        if (za < nearZ && zb < nearZ) continue;
        // The part behind the near plane would project through the eye, mirrored.
        if (za < nearZ) a = a + (b - a) * ((nearZ - za) / (zb - za));
        if (zb < nearZ) b = b + (a - b) * ((nearZ - zb) / (za - zb));
        const Vector2 p = projection.ToPixels(a), q = projection.ToPixels(b);
        const float dx = q.x - p.x, dy = q.y - p.y, length = std::sqrt(dx * dx + dy * dy);
        // Too short to have a direction; the division below would blow up.
        if (length < 1e-3f) continue;
        // The line's normal, scaled to half the width: a horizontal line gets (0, 1.5) and so
        // covers 1.5 pixels on either side.
        const float nx = -dy / length * LineWidth / 2, ny = dx / length * LineWidth / 2;
        const ui::Color32 c = ui::Color32::From(line.color);
        const auto base = static_cast<std::uint32_t>(vertices_.size());
        for (const Vector2 v : {Vector2{p.x - nx, p.y - ny}, Vector2{p.x + nx, p.y + ny}, Vector2{q.x + nx, q.y + ny},
                                Vector2{q.x - nx, q.y - ny}})
            vertices_.push_back({v.x, v.y, 0, c.r, c.g, c.b, c.a, 0, 0});
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (indices_.empty()) return;
    buffer_.Upload(vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
    Program& program = shaders.Use(material_, device.TextureOf(nullptr), device, size);
    device.DrawIndexed(program, buffer_, 0, indices_.size());
}

} // namespace engine::render
