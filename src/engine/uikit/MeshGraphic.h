// A graphic that draws a mesh its owner builds (charts, polygons) instead of one made from its
// rectangle: the owner sets vertices and triangles in the rectangle's local space and a material.
#pragma once
#include <vector>

#include "engine/uikit/Graphic.h"

namespace engine::ui {

class MeshGraphic : public Graphic {
public:
    // Replaces the mesh: vertices, and three indices per triangle into them.
    void SetMesh(std::vector<UIVertex> vertices, std::vector<int> indices);
    void ClearMesh() { SetMesh({}, {}); }
    const std::vector<UIVertex>& meshVertices() const { return vertices_; }
    const std::vector<int>& meshIndices() const { return indices_; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::vector<UIVertex> vertices_;
    std::vector<int> indices_;
};

} // namespace engine::ui
