#include "engine/uikit/MeshGraphic.h"

namespace engine::ui {

void MeshGraphic::SetMesh(std::vector<UIVertex> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    SetVerticesDirty();
}

// Triangles naming a vertex the mesh lacks are left out rather than read past the buffer.
void MeshGraphic::OnPopulateMesh(VertexHelper& vh) {
    const int start = vh.currentVertCount(), count = static_cast<int>(vertices_.size());
    for (const UIVertex& v : vertices_) vh.AddVert(v);
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const int a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        vh.AddTriangle(start + a, start + b, start + c);
    }
}

} // namespace engine::ui
