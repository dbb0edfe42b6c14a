/*
 * Poses each vertex by its bone and brings the result back into the renderer's space.
 */
#include "engine/graphics/SkinnedMeshRenderer.h"

namespace engine {

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    // The output is emptied before the source is read, so it must not be sharedMesh itself.
    out.vertices.clear();
    out.subMeshes.clear();
    if (!sharedMesh) return;
    out.name = sharedMesh->name;
    out.uv = sharedMesh->uv;
    out.colors = sharedMesh->colors;
    out.subMeshes = sharedMesh->subMeshes;
    out.vertices.reserve(sharedMesh->vertices.size());
    for (std::size_t i = 0; i < sharedMesh->vertices.size(); ++i) {
        const Vector3 v = sharedMesh->vertices[i];
        const int b = i < boneOfVertex.size() ? boneOfVertex[i] : -1;
        // Vertices without a usable bone are copied unchanged.
        if (b < 0 || static_cast<std::size_t>(b) >= bones.size() || !bones[b]) {
            out.vertices.push_back(v);
            continue;
        }
        out.vertices.push_back(transform()->InverseTransformPoint(bones[b]->TransformPoint(v)));
    }
}

} // namespace engine
