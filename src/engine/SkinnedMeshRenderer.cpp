/*
 * Poses a one-bone-per-vertex mesh on the CPU and hands the result to the plain mesh renderer on
 * the same object. Creation fills in whatever part of that pair is missing, each late frame
 * rewrites the filter's mesh, and enabling or disabling is passed on to the renderer that draws.
 */
#include "engine/SkinnedMeshRenderer.h"

#include "engine/SceneObject.h"

namespace engine {

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    out.vertices.clear();
    out.subMeshes.clear();
    // The clearing above comes first, so a missing source mesh leaves no geometry behind from the
    // last pose.
    if (!sharedMesh) return;
    out.name = sharedMesh->name;
    out.uv = sharedMesh->uv;
    out.colors = sharedMesh->colors;
    out.subMeshes = sharedMesh->subMeshes;
    out.vertices.reserve(sharedMesh->vertices.size());
    for (std::size_t i = 0; i < sharedMesh->vertices.size(); ++i) {
        const Vector3 v = sharedMesh->vertices[i];
        const int b = i < boneOfVertex.size() ? boneOfVertex[i] : -1;
        if (b < 0 || static_cast<std::size_t>(b) >= bones.size() || !bones[b]) {
            out.vertices.push_back(v);
            continue;
        }
        // Bone space to world, then world to this renderer's space. With neither rotated nor
        // scaled, a bone at x 5 and a renderer at x 3 take x 1 to 6, then 3.
        out.vertices.push_back(transform()->InverseTransformPoint(bones[b]->TransformPoint(v)));
    }
}

void SkinnedMeshRenderer::OnCreate() {
    auto* filter = sceneObject()->GetComponent<MeshFilter>();
    if (!filter) filter = sceneObject()->AddComponent<MeshFilter>();
    if (!filter->sharedMesh) filter->sharedMesh = std::make_shared<Mesh>();
    if (!drawer()) sceneObject()->AddComponent<MeshRenderer>();
}

MeshRenderer* SkinnedMeshRenderer::drawer() const { return sceneObject()->GetComponent<MeshRenderer>(); }

void SkinnedMeshRenderer::OnEnable() {
    if (MeshRenderer* r = drawer()) r->SetEnabled(true);
}

void SkinnedMeshRenderer::OnDisable() {
    if (MeshRenderer* r = drawer()) r->SetEnabled(false);
}

// Late, so the pose drawn is the one this frame's scripts and animations left.
void SkinnedMeshRenderer::OnLateFrame() {
    auto* filter = sceneObject()->GetComponent<MeshFilter>();
    MeshRenderer* r = drawer();
    if (!filter || !filter->sharedMesh || !r) return;
    BakeMesh(*filter->sharedMesh);
    r->sharedMaterials = sharedMaterials;
}

} // namespace engine
