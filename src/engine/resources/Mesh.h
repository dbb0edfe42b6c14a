// Triangles in local space: positions, texture coordinates and colours per vertex, and index lists
// per sub-mesh. A mesh filter holds the mesh a mesh renderer draws.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;   // empty: all (0, 0)
    std::vector<Color> colors; // empty: all white
    std::vector<std::vector<std::uint32_t>> subMeshes;

    // A one-unit square around the origin in the x-y plane, one sub-mesh.
    static std::shared_ptr<Mesh> Quad();
};

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
};

} // namespace engine
