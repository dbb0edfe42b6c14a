// What a graphic hands to the canvas for drawing: its mesh (local space), material and texture, an
// alpha from enclosing groups, and the "pop instruction" marks masks use to close their stencil.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/resources/Material.h"
#include "engine/uikit/VertexHelper.h"

namespace engine::ui {

class CanvasRenderer : public Component {
public:
    void SetMesh(const VertexHelper& mesh) {
        vertices_ = mesh.vertices();
        indices_ = mesh.indices();
        ++revision_;
    }
    void Clear() {
        vertices_.clear();
        indices_.clear();
        ++revision_;
    }
    void SetMaterial(std::shared_ptr<Material> material, std::shared_ptr<Texture> texture) {
        material_ = std::move(material);
        texture_ = std::move(texture);
        ++revision_;
    }
    const std::shared_ptr<Material>& material() const { return material_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

    // Multiplies the mesh's colours when drawn (state tints of buttons), without rebuilding it.
    Color color() const { return color_; }
    void SetColor(Color c) {
        if (c == color_) return;
        color_ = c;
        ++revision_;
    }

    bool hasPopInstruction() const { return hasPopInstruction_; }
    void SetHasPopInstruction(bool on) { hasPopInstruction_ = on; }
    int popMaterialCount() const { return popMaterialCount_; }
    void SetPopMaterialCount(int count) { popMaterialCount_ = count; }

    // Bumped by every change of mesh or material.
    std::uint64_t revision() const { return revision_; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::shared_ptr<Material> material_;
    std::shared_ptr<Texture> texture_;
    Color color_{1, 1, 1, 1};
    bool hasPopInstruction_ = false;
    int popMaterialCount_ = 0;
    std::uint64_t revision_ = 0;
};

} // namespace engine::ui
