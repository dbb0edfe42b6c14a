// Geometry of the world: vertex positions and triangles, held by a mesh holder (MeshFilter) and drawn
// by the renderer beside it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct Mesh {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> triangles;
};

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

} // namespace engine
