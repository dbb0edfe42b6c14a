/*
 * Bakes a flat rectangle with obstacles cut out into a Detour tile, and finds paths on placed
 * instances of such tiles. Build runs the Recast steps and keeps the tile as plain bytes;
 * AddNavMeshData loads a copy of them into a mesh and query of its own. CalculatePath moves both
 * points into each instance's local space, and the first instance that holds the start decides the
 * result. The instance table has no lock, so adding, removing and path finding must not overlap.
 */
#include "engine/NavMesh.h"

#include <cmath>
#include <cstring>
#include <map>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

namespace engine {
namespace {

constexpr float CellHeight = 0.1f;
constexpr float AgentHeight = 2.0f;
constexpr float AgentClimb = 0.4f;
// Serves as the query's node limit, the longest polygon path and the largest number of corners.
constexpr int MaxPathPolys = 2048;
constexpr unsigned short WalkFlag = 1;

// Recast's buffers, freed on every way out of the bake.
struct Bake {
    rcContext ctx{false};
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* mesh = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~Bake() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(contours);
        rcFreePolyMesh(mesh);
        rcFreePolyMeshDetail(detail);
    }
};

struct Instance {
    std::shared_ptr<NavMeshData> data;
    Vector3 position;
    Quaternion rotation;
    float snap = 0; // how far a query point may lie from the mesh and still count as on it
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    Instance() = default;
    Instance(const Instance&) = delete;
    ~Instance() {
        // The query points into the mesh, so it goes first. Both calls accept null, so a
        // half-built instance can be dropped.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    Vector3 ToLocal(Vector3 world) const { return rotation.Inverse() * (world - position); }
    Vector3 ToWorld(Vector3 local) const { return rotation * local + position; }
};

// The map runs in ascending id order, so where instances overlap the one added first wins.
std::map<NavMesh::InstanceId, std::unique_ptr<Instance>>& Instances() {
    static std::map<NavMesh::InstanceId, std::unique_ptr<Instance>> instances;
    return instances;
}

// The polygon under a local point, or 0 when the point is farther than the snap distance from it.
dtPolyRef Locate(const Instance& in, const float* local, float* onMesh) {
    // Half sizes of the search box, which reaches an agent's height up and down.
    const float extents[3] = {in.snap, AgentHeight, in.snap};
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    if (dtStatusFailed(in.query->findNearestPoly(local, extents, &filter, &ref, onMesh)) || !ref) return 0;
    const float dx = onMesh[0] - local[0], dz = onMesh[2] - local[2];
    // The box also admits its corners: a point off by the full snap in both x and z is about 1.41
    // times too far and is refused here. Height does not count.
    return dx * dx + dz * dz <= in.snap * in.snap ? ref : 0;
}

} // namespace

std::shared_ptr<NavMeshData> NavMeshData::Build(const NavMeshBuildSettings& s) {
    const NavRect& w = s.walkable;
    if (w.width <= 0 || w.depth <= 0 || s.cellSize <= 0) return nullptr;
    // Rectangles are given by their centre: x = 10 with width 4 spans 8 to 12.
    const float x0 = w.x - w.width / 2, x1 = w.x + w.width / 2, z0 = w.z - w.depth / 2, z1 = w.z + w.depth / 2;
    const float ground[12] = {x0, 0, z0, x0, 0, z1, x1, 0, z1, x1, 0, z0};
    const int tris[6] = {0, 1, 2, 0, 2, 3};
    const unsigned char areas[2] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
    // Reaches below 0 so that the ground lies inside the grid's height range, not on its lower
    // face.
    const float bmin[3] = {x0, -1, z0}, bmax[3] = {x1, AgentHeight, z1};

    Bake b;
    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &gw, &gh);
    // Sizes in cells: 2.0 / 0.1 gives 20 for the height and 0.4 / 0.1 gives 4 for the climb. The
    // radius is rounded up to keep at least the full clearance: 0.5 with cells of 0.2 gives 3.
    const int walkHeight = static_cast<int>(std::ceil(AgentHeight / CellHeight));
    const int walkClimb = static_cast<int>(std::floor(AgentClimb / CellHeight));
    const int radius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    if (!rcCreateHeightfield(&b.ctx, *b.solid, gw, gh, bmin, bmax, s.cellSize, CellHeight)) return nullptr;
    if (!rcRasterizeTriangles(&b.ctx, ground, 4, tris, areas, 2, *b.solid, walkClimb)) return nullptr;
    if (!rcBuildCompactHeightfield(&b.ctx, walkHeight, walkClimb, *b.solid, *b.chf)) return nullptr;
    // Obstacles are cut before eroding, so agents keep their radius from them as from the edge.
    for (const NavRect& o : s.obstacles) {
        const float omin[3] = {o.x - o.width / 2, -1, o.z - o.depth / 2};
        const float omax[3] = {o.x + o.width / 2, AgentHeight, o.z + o.depth / 2};
        rcMarkBoxArea(&b.ctx, omin, omax, RC_NULL_AREA, *b.chf);
    }
    if (radius > 0 && !rcErodeWalkableArea(&b.ctx, radius, *b.chf)) return nullptr;
    // The region step below works from this distance field and fails to make sense without it.
    if (!rcBuildDistanceField(&b.ctx, *b.chf)) return nullptr;
    // No border; regions under 8 cells are discarded, and those under 20 are merged into a
    // neighbour where possible.
    if (!rcBuildRegions(&b.ctx, *b.chf, 0, 8, 20)) return nullptr;
    // Longest border edge, 12 world units, in cells: 48 for a cell size of 0.25.
    const int maxEdge = static_cast<int>(12 / s.cellSize);
    if (!rcBuildContours(&b.ctx, *b.chf, 1.3f, maxEdge, *b.contours)) return nullptr;
    if (!rcBuildPolyMesh(&b.ctx, *b.contours, DT_VERTS_PER_POLYGON, *b.mesh)) return nullptr;
    // Happens when the obstacles or the agent's radius leave no walkable ground.
    if (b.mesh->npolys == 0) return nullptr;
    if (!rcBuildPolyMeshDetail(&b.ctx, *b.mesh, *b.chf, s.cellSize * 6, CellHeight, *b.detail)) return nullptr;
    // Detour's default filter passes only polygons with some flag set; left at 0, none would be
    // found.
    for (int i = 0; i < b.mesh->npolys; ++i) b.mesh->flags[i] = WalkFlag;

    // These pointers borrow from b, which must live until dtCreateNavMeshData has copied
    // everything into the tile.
    dtNavMeshCreateParams p{};
    p.verts = b.mesh->verts;
    p.vertCount = b.mesh->nverts;
    p.polys = b.mesh->polys;
    p.polyAreas = b.mesh->areas;
    p.polyFlags = b.mesh->flags;
    p.polyCount = b.mesh->npolys;
    p.nvp = b.mesh->nvp;
    p.detailMeshes = b.detail->meshes;
    p.detailVerts = b.detail->verts;
    p.detailVertsCount = b.detail->nverts;
    p.detailTris = b.detail->tris;
    p.detailTriCount = b.detail->ntris;
    p.walkableHeight = AgentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = AgentClimb;
    std::memcpy(p.bmin, b.mesh->bmin, sizeof p.bmin);
    std::memcpy(p.bmax, b.mesh->bmax, sizeof p.bmax);
    p.cs = s.cellSize;
    p.ch = CellHeight;
    p.buildBvTree = true;
    unsigned char* tile = nullptr;
    int tileSize = 0;
    if (!dtCreateNavMeshData(&p, &tile, &tileSize)) return nullptr;
    auto data = std::make_shared<NavMeshData>();
    data->bytes_.assign(tile, tile + tileSize);
    dtFree(tile);
    return data;
}

NavMesh::InstanceId NavMesh::AddNavMeshData(const std::shared_ptr<NavMeshData>& data, Vector3 position,
                                            Quaternion rotation) {
    // 0 stands for failure; real ids start at 1.
    if (!data || data->bytes().empty()) return 0;
    auto in = std::make_unique<Instance>();
    in->data = data;
    in->position = position;
    in->rotation = rotation;
    // Detour owns and frees its copy of the tile; the data stays shareable.
    auto* tile = static_cast<unsigned char*>(dtAlloc(data->bytes().size(), DT_ALLOC_PERM));
    std::memcpy(tile, data->bytes().data(), data->bytes().size());
    in->mesh = dtAllocNavMesh();
    // The flag makes the mesh free the tile with itself. A failed init has not taken the tile
    // over, so it is freed by hand.
    if (dtStatusFailed(in->mesh->init(tile, static_cast<int>(data->bytes().size()), DT_TILE_FREE_DATA))) {
        dtFree(tile);
        return 0;
    }
    in->query = dtAllocNavMeshQuery();
    if (dtStatusFailed(in->query->init(in->mesh, MaxPathPolys))) return 0;
    // The cast picks the const overload, the public one. bvQuantFactor is 1 / cell size: with
    // radius 0.5 and cells of 0.25 the snap is 0.5 + 2 / 4 = 1.
    const dtMeshTile* t = static_cast<const dtNavMesh*>(in->mesh)->getTile(0);
    // A click beside a wall lands in the strip the agent's radius keeps free: two cells more than it.
    in->snap = t->header->walkableRadius + 2 / t->header->bvQuantFactor;
    // Ids are not reused, so a stale one cannot remove a later instance.
    static InstanceId next = 0;
    Instances()[++next] = std::move(in);
    return next;
}

void NavMesh::RemoveNavMeshData(InstanceId id) { Instances().erase(id); }

std::size_t NavMesh::InstanceCount() { return Instances().size(); }

// The corners stay empty unless the path is complete.
NavMeshPathStatus NavMesh::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) {
    corners.clear();
    for (auto& [id, in] : Instances()) {
        const Vector3 a = in->ToLocal(from), b = in->ToLocal(to);
        const float la[3] = {a.x, a.y, a.z}, lb[3] = {b.x, b.y, b.z};
        float sa[3], sb[3];
        const dtPolyRef startRef = Locate(*in, la, sa);
        if (!startRef) continue;
        const dtPolyRef endRef = Locate(*in, lb, sb);
        // Paths do not cross from one instance to another, so the end must lie on the start's
        // instance.
        if (!endRef) return NavMeshPathStatus::PathInvalid;
        dtQueryFilter filter;
        std::vector<dtPolyRef> polys(MaxPathPolys);
        int count = 0;
        const dtStatus st = in->query->findPath(startRef, endRef, sa, sb, &filter, polys.data(), &count, MaxPathPolys);
        // For an unreachable end, findPath still succeeds with a path to the nearest polygon it
        // reached; the last polygon tells the two apart.
        if (dtStatusFailed(st) || count == 0 || polys[count - 1] != endRef) return NavMeshPathStatus::PathInvalid;
        std::vector<float> points(3 * MaxPathPolys);
        int n = 0;
        if (dtStatusFailed(in->query->findStraightPath(sa, sb, polys.data(), count, points.data(), nullptr, nullptr, &n,
                                                       MaxPathPolys)))
            return NavMeshPathStatus::PathInvalid;
        // The mesh lies a cell above the ground it was baked from: the walk keeps the start's height.
        for (int i = 0; i < n; ++i) corners.push_back(in->ToWorld({points[3 * i], a.y, points[3 * i + 2]}));
        return NavMeshPathStatus::PathComplete;
    }
    return NavMeshPathStatus::PathInvalid;
}

} // namespace engine
