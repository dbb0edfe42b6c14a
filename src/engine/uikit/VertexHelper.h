// Builds a graphic's mesh: vertices and triangles, added one by one, as quads or as a triangle
// stream, and read back by index or as a triangle stream (for mesh effects that rewrite it).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/resources/Sprite.h"
#include "engine/uikit/UIVertex.h"

namespace engine::ui {

class VertexHelper {
public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }

    void PopulateUIVertex(UIVertex& vertex, int i) const { vertex = vertices_.at(i); }
    void SetUIVertex(const UIVertex& vertex, int i) { vertices_.at(i) = vertex; }
    void AddVert(Vector3 position, Color32 color, Vector2 uv0) { vertices_.push_back({position, color, uv0}); }
    void AddVert(const UIVertex& v) { vertices_.push_back(v); }
    void AddTriangle(int a, int b, int c);
    // Four corners in order (bottom-left, top-left, top-right, bottom-right or any turning order).
    void AddUIVertexQuad(const UIVertex (&quad)[4]);
    // A rectangle in one colour showing the uv part of a texture; texture coordinates run from the
    // picture's top row (v = 0) down, the mesh from the bottom up.
    void AddQuad(Rect area, Rect uv, Color32 color);
    void AddUIVertexStream(const std::vector<UIVertex>& vertices, const std::vector<int>& indices);
    // Every three vertices make a triangle.
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& vertices);
    // The mesh as a triangle stream: three vertices per triangle.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;

    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

} // namespace engine::ui
