/*
 * Collects vertices and triangle indices in two lists to which the adding methods append. Indices
 * are absolute, so a method that brings its own vertices notes the vertex count first and offsets
 * its triangles from there. Reading back as a stream copies one vertex per index, which undoes the
 * sharing of corners: a quad of four vertices comes out as six.
 */
#include "engine/uikit/VertexHelper.h"

#include <algorithm>

namespace engine::ui {

Color32 Color32::From(Color c) {
    // Clamping first keeps the cast in range, and the added half rounds to nearest: 0.5 gives
    // 127.5 + 0.5 = 128, 1.0 gives 255.5, cut to 255.
    auto byte = [](float f) { return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void VertexHelper::AddTriangle(int a, int b, int c) {
    indices_.push_back(static_cast<std::uint32_t>(a));
    indices_.push_back(static_cast<std::uint32_t>(b));
    indices_.push_back(static_cast<std::uint32_t>(c));
}

void VertexHelper::AddUIVertexQuad(const UIVertex (&quad)[4]) {
    int start = currentVertCount();
    for (const auto& v : quad) vertices_.push_back(v);
    // With four vertices already present the triangles are 4-5-6 and 6-7-4, sharing a diagonal and
    // turning the same way.
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddQuad(Rect a, Rect uv, Color32 c) {
    AddUIVertexQuad({{{a.x, a.y, 0}, c, {uv.x, uv.y + uv.height}},
                     {{a.x, a.y + a.height, 0}, c, {uv.x, uv.y}},
                     {{a.x + a.width, a.y + a.height, 0}, c, {uv.x + uv.width, uv.y}},
                     {{a.x + a.width, a.y, 0}, c, {uv.x + uv.width, uv.y + uv.height}}});
}

void VertexHelper::AddUIVertexStream(const std::vector<UIVertex>& vertices, const std::vector<int>& indices) {
    int start = currentVertCount();
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (int i : indices) indices_.push_back(static_cast<std::uint32_t>(start + i));
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& vertices) {
    int start = currentVertCount();
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    // Seven vertices make two triangles; the seventh is stored but gets no index.
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3)
        AddTriangle(start + static_cast<int>(i), start + static_cast<int>(i) + 1, start + static_cast<int>(i) + 2);
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    stream.reserve(indices_.size());
    for (auto i : indices_) stream.push_back(vertices_[i]);
}

} // namespace engine::ui
