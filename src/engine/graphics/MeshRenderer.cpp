/*
 * Builds the unit quad and settles which material wins: the renderer's own one first for sub-mesh
 * 0, then the shared list.
 */
#include "engine/graphics/MeshRenderer.h"

#include "engine/resources/Mesh.h"

namespace engine {

std::shared_ptr<Mesh> Mesh::Quad() {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    m->vertices = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    m->uv = {{0, 1}, {0, 0}, {1, 0}, {1, 1}}; // texture rows run from the top
    m->subMeshes = {{0, 1, 2, 0, 2, 3}};
    return m;
}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
    // Static because the result is a reference, which must outlive the call.
    static const std::shared_ptr<Material> none;
    return sharedMaterials.empty() ? none : sharedMaterials.front();
}

const std::shared_ptr<Material>& MeshRenderer::MaterialFor(std::size_t index) const {
    if (index == 0 && material) return material;
    // Without shared materials the own one serves the other sub-meshes too.
    if (sharedMaterials.empty()) return material ? material : sharedMaterial();
    return Renderer::MaterialFor(index);
}

} // namespace engine
