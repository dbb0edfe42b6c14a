// Two-dimensional path finding on the x-z plane. NavMeshData is an area to walk: a walkable rectangle
// with obstacle rectangles cut out of it. NavMesh places any number of them in the scene and keeps one
// Detour mesh of square tiles, each baked with Recast from every placement reaching into it, so areas
// that touch or overlap form one walkable ground and Detour links the tiles at their shared borders.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Math.h"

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

// An area ready to be placed, shared by every placement.
class NavMeshData {
public:
    // Nothing when the area is empty or leaves no walkable cell (checked by baking it alone).
    static std::shared_ptr<NavMeshData> Build(const NavMeshBuildSettings& settings);
    const NavMeshBuildSettings& settings() const { return settings_; }

private:
    NavMeshBuildSettings settings_;
};

enum class NavMeshPathStatus { PathComplete, PathInvalid };

class NavMesh {
public:
    using InstanceId = std::uint32_t;
    // Places the data with an offset and a rotation, baking the tiles it reaches again; 0 without data.
    // Placed areas of different settings are baked together on the finest cell size and the widest
    // agent radius among them.
    static InstanceId AddNavMeshData(const std::shared_ptr<NavMeshData>& data, Vector3 position = {},
                                     Quaternion rotation = {});
    // Takes the placement's area away again, baking the tiles it reached without it.
    static void RemoveNavMeshData(InstanceId id);
    static std::size_t InstanceCount();

    // The corners of the shortest walk from `from` to `to`, both ends included, at the height of
    // `from`. Invalid (and no corners) when either end is off the placed areas or no walk joins them.
    static NavMeshPathStatus CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners);
};

} // namespace engine
