// A mesh bent by a skeleton: each vertex follows one bone, placed where the bind pose put it relative
// to that bone. BakeMesh freezes the current pose into a plain mesh in the renderer's own space. After
// each frame's animation the pose is baked into the mesh filter beside it, which the mesh renderer
// beside it draws in the world pass with this renderer's materials (both are added when missing).
#pragma once
#include <memory>
#include <vector>

#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh; // vertices in the bind pose, in bone space
    std::vector<Transform*> bones;
    std::vector<int> boneOfVertex; // per vertex; -1 or past the bones: stays in the renderer's space

    void BakeMesh(Mesh& out) const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;

private:
    MeshRenderer* drawer() const;
};

} // namespace engine
