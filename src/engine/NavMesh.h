// Two-dimensional path finding on the x-z plane: a flat navigation mesh baked with Recast from a
// walkable rectangle and obstacle rectangles (NavMeshData), placed in the scene any number of times
// (NavMesh::AddNavMeshData) and queried with Detour for the shortest path between two points.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace engine {

// A rectangle of the x-z plane: centre and full size.
struct NavRect {
    float x = 0, z = 0, width = 0, depth = 0;
};

struct NavMeshBuildSettings {
    NavRect walkable;               // the area agents may walk
    std::vector<NavRect> obstacles; // cut out of it
    float agentRadius = 0.25f;      // obstacles and the area's edge keep agents this far away
    float cellSize = 0.1f;          // the bake's grid on the plane
};

// Baked navigation data: Detour's tile bytes, shared by every placement.
class NavMeshData {
public:
    // Bakes the settings; nothing when the area is empty or leaves no walkable cell.
    static std::shared_ptr<NavMeshData> Build(const NavMeshBuildSettings& settings);
    const std::vector<unsigned char>& bytes() const { return bytes_; }

private:
    std::vector<unsigned char> bytes_;
};

enum class NavMeshPathStatus { PathComplete, PathInvalid };

class NavMesh {
public:
    using InstanceId = std::uint32_t;
    // Places the data with an offset and a rotation; 0 when it cannot be loaded.
    static InstanceId AddNavMeshData(const std::shared_ptr<NavMeshData>& data, Vector3 position = {},
                                     Quaternion rotation = {});
    static void RemoveNavMeshData(InstanceId id);
    static std::size_t InstanceCount();

    // The corners of the shortest walk from `from` to `to`, both ends included. Invalid (and no
    // corners) when either end is off every placed mesh or no walk joins them.
    static NavMeshPathStatus CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners);
};

} // namespace engine
