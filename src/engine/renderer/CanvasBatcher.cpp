/*
 * Flattens the canvases' draw items into shared vertex and index lists plus a list of batches,
 * then draws them. Build must run before Draw, and the batches hold plain material pointers, so
 * those materials must live until the last Draw that uses them.
 */
#include "engine/renderer/CanvasBatcher.h"

#include "engine/uikit/CanvasRenderer.h"

namespace engine::render {

void CanvasBatcher::Build(const std::vector<ui::Canvas*>& canvases) {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    for (ui::Canvas* canvas : canvases)
        for (const ui::CanvasDrawItem& item : canvas->drawItems()) {
            const ui::CanvasRenderer& r = *item.renderer;
            const Material* material = r.material().get();
            if (!material) continue;
            const auto base = static_cast<std::uint32_t>(vertices_.size());
            const Color tint = r.color();
            // A white tint skips the colour multiplications; alpha is still scaled, as the item
            // has its own.
            const bool plain = tint == Color{1, 1, 1, 1};
            auto scale = [](std::uint8_t c, float f) {
                // Adding 0.5 rounds to nearest for factors from 0 to 1: 255 at 0.5 gives 128.
                return static_cast<std::uint8_t>(static_cast<float>(c) * f + 0.5f);
            };
            for (const ui::UIVertex& v : r.vertices()) {
                Vector3 p = item.origin + item.axisX * v.position.x + item.axisY * v.position.y;
                std::uint8_t a = scale(v.color.a, item.alpha * tint.a);
                if (plain)
                    vertices_.push_back({p.x, p.y, p.z, v.color.r, v.color.g, v.color.b, a, v.uv0.x, v.uv0.y});
                else
                    vertices_.push_back({p.x, p.y, p.z, scale(v.color.r, tint.r), scale(v.color.g, tint.g),
                                         scale(v.color.b, tint.b), a, v.uv0.x, v.uv0.y});
            }
            // Only neighbours merge, which preserves the drawing order: materials A, A, B, A make
            // three batches.
            if (batches_.empty() || batches_.back().material != material || batches_.back().texture != r.texture() ||
                batches_.back().clipped != item.clipped || !(batches_.back().clip == item.clip))
                batches_.push_back({material, r.texture(), indices_.size(), 0, item.clipped, item.clip});
            for (std::uint32_t i : r.indices()) indices_.push_back(base + i);
            batches_.back().indexCount += r.indices().size();
        }
    // Marks the buffer as outdated; the next Draw uploads once, and further draws reuse it until
    // Build runs again.
    uploaded_ = false;
}

void CanvasBatcher::Draw(RenderDevice& device, ShaderLibrary& shaders, Vector2 screenSize) {
    if (indices_.empty()) return;
    if (!uploaded_) {
        buffer_.Upload(vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
        uploaded_ = true;
    }
    for (const Batch& b : batches_) {
        Program& program = shaders.Use(*b.material, device.TextureOf(b.texture), device, screenSize);
        device.SetScissor(b.clipped ? &b.clip : nullptr);
        device.DrawIndexed(program, buffer_, b.firstIndex, b.indexCount);
    }
    // Lifts the last batch's clip so that it does not cut off later drawing.
    device.SetScissor(nullptr);
}

} // namespace engine::render
