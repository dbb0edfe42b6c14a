// A mesh bent by a skeleton: each vertex follows one bone, placed where the bind pose put it relative
// to that bone. BakeMesh freezes the current pose into a plain mesh in the renderer's own space; the
// world pass draws the pose of every enabled one.
#pragma once
#include <memory>
#include <vector>

#include "engine/scene/EnabledList.h"
#include "engine/resources/Mesh.h"
#include "engine/graphics/Renderer.h"
#include "engine/scene/Transform.h"

namespace engine {

class SkinnedMeshRenderer : public EnabledList<SkinnedMeshRenderer, Renderer> {
public:

    std::shared_ptr<Mesh> sharedMesh; // vertices in the bind pose, in bone space
    std::vector<Transform*> bones;
    std::vector<int> boneOfVertex; // per vertex; -1 or past the bones: stays in the renderer's space

    void BakeMesh(Mesh& out) const;
};

} // namespace engine
