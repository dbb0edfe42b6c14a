// Meshes drawn for one frame without a renderer: many copies of a mesh, each at its own transform,
// drawn by the cameras of that frame as one draw call per camera. The queue empties after each frame.
#pragma once
#include <memory>
#include <vector>

#include "engine/resources/Material.h"
#include "engine/scene/Math.h"
#include "engine/resources/Mesh.h"

namespace engine {

// A 4x4 transform, column-major: translation in m[12..14].
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    Vector3 MultiplyPoint(Vector3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
};

class Graphics {
public:
    struct InstancedDraw {
        std::shared_ptr<Mesh> mesh;
        int subMesh = 0;
        std::shared_ptr<Material> material;
        std::vector<Matrix4x4> matrices;
        int layer = 0;
        int sortingOrder = 0; // placed among the renderers like theirs
    };
    static void DrawMeshInstanced(std::shared_ptr<Mesh> mesh, int subMesh, std::shared_ptr<Material> material,
                                  std::vector<Matrix4x4> matrices, int layer = 0, int sortingOrder = 0);
    static const std::vector<InstancedDraw>& queued();
    static void ClearQueue();
};

} // namespace engine
