/*
 * Turns placed rectangles with rectangular obstacles into one tiled Detour mesh and finds paths on
 * it. NavMeshData::Build only proves that some tile of the settings bakes, and keeps the settings;
 * the tiles that paths use are baked when the data is added to the single World. World keeps the
 * placements and derives one Scale from them all. It sets up a new mesh when that scale changes or
 * no mesh stands, and otherwise rebakes just the tiles that the added or removed area reaches.
 * BakeTile runs Recast's steps for one tile, each working on the result of the one before.
 */
#include "engine/navigation/NavMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include "engine/scene/Log.h"

namespace engine {
namespace {

// Counted in cells of this height the agent is 2.0 / 0.1 = 20 cells tall and climbs 0.4 / 0.1 = 4.
constexpr float CellHeight = 0.1f;
constexpr float AgentHeight = 2.0f;
constexpr float AgentClimb = 0.4f;
// Also the number of search nodes given to the query: a search that runs out of them ends short of
// the goal, and Path then reports no path.
constexpr int MaxPathPolys = 2048;
constexpr unsigned short WalkFlag = 1;
// Tiles of 128 cells a side. Polygon references are 32 bits: 12 for the tile and 10 for the polygon
// leave Detour the 10 bits it needs to tell a reused tile slot from the one before.
constexpr int TileCells = 128;
constexpr int MaxTiles = 1 << 12;
constexpr int MaxTilePolys = 1 << 10;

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

// An axis-aligned rectangle of the x-z plane by its corners.
struct Bounds {
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    // Rectangles that merely touch count as overlapping.
    bool Overlaps(const Bounds& o) const { return x0 <= o.x1 && o.x0 <= x1 && z0 <= o.z1 && o.z0 <= z1; }
    Bounds Grown(float by) const { return {x0 - by, z0 - by, x1 + by, z1 + by}; }
};

using Quad = std::array<Vector3, 4>;

// A placed area in world space.
struct Placement {
    std::shared_ptr<NavMeshData> data;
    Quad walkable;
    std::vector<Quad> obstacles;
    Bounds reach; // everything it marks, walkable or blocked
    float y0 = 0, y1 = 0;
};

// The rectangle is given by its centre: x = 10 with width 4 spans 8 to 12. The corners run round
// the outline, which the triangles 0-1-2 and 0-2-3 in BakeTile and the convex obstacle marking
// both rely on.
Quad Corners(const NavRect& r, Vector3 position, Quaternion rotation) {
    const float hx = r.width / 2, hz = r.depth / 2;
    const Vector3 local[4] = {
        {r.x - hx, 0, r.z - hz}, {r.x - hx, 0, r.z + hz}, {r.x + hx, 0, r.z + hz}, {r.x + hx, 0, r.z - hz}};
    Quad q;
    for (int i = 0; i < 4; ++i) q[i] = rotation * local[i] + position;
    return q;
}

Placement Place(const std::shared_ptr<NavMeshData>& data, Vector3 position, Quaternion rotation) {
    Placement p;
    p.data = data;
    p.walkable = Corners(data->settings().walkable, position, rotation);
    for (const NavRect& o : data->settings().obstacles) p.obstacles.push_back(Corners(o, position, rotation));
    // The box starts from a real corner, not from zero, or it would stretch to the world's origin.
    p.reach = {p.walkable[0].x, p.walkable[0].z, p.walkable[0].x, p.walkable[0].z};
    p.y0 = p.y1 = p.walkable[0].y;
    auto extend = [&](const Quad& q) {
        for (const Vector3& v : q) {
            p.reach = {std::min(p.reach.x0, v.x), std::min(p.reach.z0, v.z), std::max(p.reach.x1, v.x),
                       std::max(p.reach.z1, v.z)};
            p.y0 = std::min(p.y0, v.y);
            p.y1 = std::max(p.y1, v.y);
        }
    };
    extend(p.walkable);
    // Obstacles may stick out of their own walkable rectangle and still block other areas there,
    // so they widen the reach too.
    for (const Quad& q : p.obstacles) extend(q);
    return p;
}

// The grid every placed area is baked on together.
struct Scale {
    // The cell size and radius shared by the whole mesh. With cells of 0.25 and a radius of 0.6
    // the radius is 2.4, rounded up to 3 cells, the border is 6 cells or 1.5 units, and a tile is
    // 32 units wide.
    float cellSize = 0;
    float agentRadius = 0;
    bool operator==(const Scale&) const = default;
    int radiusCells() const { return static_cast<int>(std::ceil(agentRadius / cellSize)); }
    // Cells baked around a tile so that the erosion and the regions at its edge see their neighbours.
    int borderCells() const { return radiusCells() + 3; }
    float tileWidth() const { return TileCells * cellSize; }
};

// Frees the tile with dtFree unless the mesh has taken it over. Null data means that there is no
// tile to add.
struct TileBytes {
    std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, dtFree};
    int size = 0;
};

// Bakes the areas reaching into `tile` (grown by the scale's border) into Detour's data for tile (tx, ty);
// empty when nothing in it is walkable.
TileBytes BakeTile(const std::vector<const Placement*>& areas, const Bounds& tile, int tx, int ty, const Scale& s) {
    TileBytes out;
    if (areas.empty()) return out;
    float y0 = areas[0]->y0, y1 = areas[0]->y1;
    for (const Placement* a : areas) {
        y0 = std::min(y0, a->y0);
        y1 = std::max(y1, a->y1);
    }
    const int border = s.borderCells();
    // Neighbouring tiles bake this border too, so both erode and cut the ground near their common
    // edge alike.
    const Bounds grown = tile.Grown(border * s.cellSize);
    const float bmin[3] = {grown.x0, y0 - 1, grown.z0}, bmax[3] = {grown.x1, y1 + AgentHeight, grown.z1};

    Bake b;
    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &gw, &gh);
    const int walkHeight = static_cast<int>(std::ceil(AgentHeight / CellHeight));
    const int walkClimb = static_cast<int>(std::floor(AgentClimb / CellHeight));
    // Each failing step returns the still empty result, which callers treat as a tile without
    // ground.
    if (!rcCreateHeightfield(&b.ctx, *b.solid, gw, gh, bmin, bmax, s.cellSize, CellHeight)) return out;
    const int tris[6] = {0, 1, 2, 0, 2, 3};
    // Both triangles are marked walkable outright; no slope is checked, so a tilted placement
    // stays walkable.
    const unsigned char walkable[2] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
    for (const Placement* a : areas) {
        float verts[12];
        // Copies four corners as twelve floats, so Vector3 must stay three plain floats in the
        // order x, y, z.
        std::memcpy(verts, a->walkable.data(), sizeof verts);
        if (!rcRasterizeTriangles(&b.ctx, verts, 4, tris, walkable, 2, *b.solid, walkClimb)) return out;
    }
    if (!rcBuildCompactHeightfield(&b.ctx, walkHeight, walkClimb, *b.solid, *b.chf)) return out;
    // Obstacles are cut before eroding, so agents keep their radius from them as from the edge. An
    // obstacle of one area blocks whatever area lies under it.
    for (const Placement* a : areas)
        for (const Quad& q : a->obstacles) {
            float verts[12];
            std::memcpy(verts, q.data(), sizeof verts);
            // The cut is limited in height, from 1 below this area's lowest corner to AgentHeight
            // above its highest, so ground on a storey well above or below is left alone.
            rcMarkConvexPolyArea(&b.ctx, verts, 4, a->y0 - 1, a->y1 + AgentHeight, RC_NULL_AREA, *b.chf);
        }
    if (s.radiusCells() > 0 && !rcErodeWalkableArea(&b.ctx, s.radiusCells(), *b.chf)) return out;
    // The watershed partitioning in rcBuildRegions needs this distance field first.
    if (!rcBuildDistanceField(&b.ctx, *b.chf)) return out;
    // Cells in the border get no walkable region, so polygons stop at the tile's own edge.
    // Isolated regions under 8 cells are dropped, and those under 20 are merged into a neighbour
    // where possible.
    if (!rcBuildRegions(&b.ctx, *b.chf, border, 8, 20)) return out;
    // Outline edges are split at 12 units, given in cells: 48 cells at a cell size of 0.25.
    const int maxEdge = static_cast<int>(12 / s.cellSize);
    if (!rcBuildContours(&b.ctx, *b.chf, 1.3f, maxEdge, *b.contours)) return out;
    if (!rcBuildPolyMesh(&b.ctx, *b.contours, DT_VERTS_PER_POLYGON, *b.mesh)) return out;
    if (b.mesh->npolys == 0) return out;
    if (b.mesh->npolys > MaxTilePolys) {
        Log::Warning("NavMesh: a tile of " + std::to_string(b.mesh->npolys) + " polygons is left out (at most " +
                     std::to_string(MaxTilePolys) + ")");
        return out;
    }
    if (!rcBuildPolyMeshDetail(&b.ctx, *b.mesh, *b.chf, s.cellSize * 6, CellHeight, *b.detail)) return out;
    // Detour's default filter passes only polygons with some flag set; left at zero, no query
    // would find them.
    for (int i = 0; i < b.mesh->npolys; ++i) b.mesh->flags[i] = WalkFlag;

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
    p.tileX = tx;
    // Detour's second tile axis runs along world z.
    p.tileY = ty;
    // Recast has already taken the border off these bounds, so they match the tile itself and not
    // the grown box.
    std::memcpy(p.bmin, b.mesh->bmin, sizeof p.bmin);
    std::memcpy(p.bmax, b.mesh->bmax, sizeof p.bmax);
    p.cs = s.cellSize;
    p.ch = CellHeight;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&p, &data, &out.size)) return out;
    out.data.reset(data);
    return out;
}

using TileKey = std::pair<int, int>;

// The tiles of a grid whose baked neighbourhood overlaps `reach`; none (with a warning) past the mesh's
// size.
std::set<TileKey> TilesReached(const Bounds& reach, const Scale& s) {
    // A tile bakes its border as well, so an area just outside a tile can still change it. This is
    // the same margin by which Rebake grows the tile when it picks the areas.
    const Bounds grown = reach.Grown(s.borderCells() * s.cellSize);
    const float w = s.tileWidth();
    // Floor, not truncation, keeps tiles left of the origin apart: with tiles of 32, a grown reach
    // from -1.5 to 11.5 covers tiles -1 and 0.
    const int tx0 = static_cast<int>(std::floor(grown.x0 / w)), tx1 = static_cast<int>(std::floor(grown.x1 / w));
    const int tz0 = static_cast<int>(std::floor(grown.z0 / w)), tz1 = static_cast<int>(std::floor(grown.z1 / w));
    std::set<TileKey> tiles;
    // Multiplied as double, since the product of two large tile counts could overflow an int.
    if (static_cast<double>(tx1 - tx0 + 1) * (tz1 - tz0 + 1) > MaxTiles) {
        Log::Warning("NavMesh: an area wider than " + std::to_string(MaxTiles) + " tiles is left out");
        return tiles;
    }
    for (int tx = tx0; tx <= tx1; ++tx)
        for (int tz = tz0; tz <= tz1; ++tz) tiles.insert({tx, tz});
    return tiles;
}

Bounds TileBounds(TileKey key, const Scale& s) {
    // Tiles are counted from the world's origin, so areas placed at different times share one
    // grid.
    const float w = s.tileWidth();
    return {key.first * w, key.second * w, (key.first + 1) * w, (key.second + 1) * w};
}

// Every placement and the one tiled mesh baked from them.
class World {
public:
    ~World() { Free(); }

    NavMesh::InstanceId Add(const std::shared_ptr<NavMeshData>& data, Vector3 position, Quaternion rotation) {
        // Ids start at 1, which leaves 0 free for "nothing was added".
        const NavMesh::InstanceId id = ++next_;
        const Placement& p = placements_[id] = Place(data, position, rotation);
        // The new placement is already in the map, so ScaleOfAll counts it. A finer cell changes
        // the tile width, say from 64 to 32 units when 0.5 becomes 0.25, and then no old tile fits
        // the grid any more.
        if (!mesh_ || ScaleOfAll() != scale_)
            Reset();
        else
            Rebake(TilesReached(p.reach, scale_));
        return id;
    }

    void Remove(NavMesh::InstanceId id) {
        auto it = placements_.find(id);
        if (it == placements_.end()) return;
        // Copied before the erase destroys the placement; the rebake needs to know where the area
        // was.
        const Bounds reach = it->second.reach;
        placements_.erase(it);
        // Must be tested before ScaleOfAll, which reads the first placement.
        if (placements_.empty())
            Free();
        else if (ScaleOfAll() != scale_)
            Reset();
        else
            Rebake(TilesReached(reach, scale_));
    }

    std::size_t count() const { return placements_.size(); }

    NavMeshPathStatus Path(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
        corners.clear();
        // No query exists while nothing is placed or after a failed setup.
        if (!query_) return NavMeshPathStatus::PathInvalid;
        const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
        float sa[3], sb[3];
        const dtPolyRef startRef = Locate(a, sa), endRef = Locate(b, sb);
        if (!startRef || !endRef) return NavMeshPathStatus::PathInvalid;
        dtQueryFilter filter;
        std::vector<dtPolyRef> polys(MaxPathPolys);
        int count = 0;
        const dtStatus st = query_->findPath(startRef, endRef, sa, sb, &filter, polys.data(), &count, MaxPathPolys);
        // When the goal cannot be reached, findPath still succeeds with a path to the nearest
        // polygon it found. Only a path whose last polygon is the goal's counts.
        if (dtStatusFailed(st) || count == 0 || polys[count - 1] != endRef) return NavMeshPathStatus::PathInvalid;
        std::vector<float> points(3 * MaxPathPolys);
        int n = 0;
        if (dtStatusFailed(query_->findStraightPath(sa, sb, polys.data(), count, points.data(), nullptr, nullptr, &n,
                                                    MaxPathPolys)))
            return NavMeshPathStatus::PathInvalid;
        // The mesh lies a cell above the ground it was baked from: the walk keeps the start's height.
        for (int i = 0; i < n; ++i) corners.push_back({points[3 * i], from.y, points[3 * i + 2]});
        return NavMeshPathStatus::PathComplete;
    }

private:
    // The finest cell and the widest radius win: 0.25 with 0.3 and 0.5 with 0.6 give 0.25 with
    // 0.6. An area may thus be eroded by more than its own radius. The map must not be empty.
    Scale ScaleOfAll() const {
        Scale s{placements_.begin()->second.data->settings().cellSize, 0};
        for (const auto& [id, p] : placements_) {
            s.cellSize = std::min(s.cellSize, p.data->settings().cellSize);
            s.agentRadius = std::max(s.agentRadius, p.data->settings().agentRadius);
        }
        return s;
    }

    void Free() {
        // The query reads the mesh, so it goes first. Both pointers end up null, which Path and
        // Rebake take as "no mesh".
        dtFreeNavMeshQuery(query_);
        dtFreeNavMesh(mesh_);
        query_ = nullptr;
        mesh_ = nullptr;
    }

    // A new mesh on the grid of the current placements, every tile they reach baked.
    void Reset() {
        Free();
        scale_ = ScaleOfAll();
        // The origin stays zero, in step with TileBounds.
        dtNavMeshParams params{};
        params.tileWidth = params.tileHeight = scale_.tileWidth();
        params.maxTiles = MaxTiles;
        params.maxPolys = MaxTilePolys;
        mesh_ = dtAllocNavMesh();
        query_ = dtAllocNavMeshQuery();
        if (dtStatusFailed(mesh_->init(&params)) || dtStatusFailed(query_->init(mesh_, MaxPathPolys))) {
            Log::Error("NavMesh: cannot set up the navigation mesh");
            // The placements stay, so the next Add finds no mesh and tries the setup again.
            Free();
            return;
        }
        // A set, because areas close together reach the same tiles and each should be baked once.
        std::set<TileKey> tiles;
        for (const auto& [id, p] : placements_) {
            const auto reached = TilesReached(p.reach, scale_);
            tiles.insert(reached.begin(), reached.end());
        }
        Rebake(tiles);
    }

    void Rebake(const std::set<TileKey>& tiles) {
        if (!mesh_) return;
        const float border = scale_.borderCells() * scale_.cellSize;
        for (const TileKey& key : tiles) {
            const auto [tx, tz] = key;
            // Detour refuses a tile where one already stands, so the old one goes first. If the
            // new bake is empty the place stays empty, which is how removed ground disappears.
            if (const dtTileRef old = mesh_->getTileRefAt(tx, tz, 0)) mesh_->removeTile(old, nullptr, nullptr);
            const Bounds tile = TileBounds(key, scale_);
            // A tile is rebuilt whole, so every area reaching into it is gathered, not just the
            // one that changed.
            std::vector<const Placement*> areas;
            for (const auto& [id, p] : placements_)
                if (p.reach.Overlaps(tile.Grown(border))) areas.push_back(&p);
            TileBytes bytes = BakeTile(areas, tile, tx, tz, scale_);
            if (!bytes.data) continue;
            // Detour owns the bytes from here and frees them with the tile.
            if (dtStatusSucceed(mesh_->addTile(bytes.data.get(), bytes.size, DT_TILE_FREE_DATA, 0, nullptr)))
                bytes.data.release();
            else
                Log::Warning("NavMesh: no room for another tile");
        }
    }

    // The polygon under a point, or 0 when the point is farther than the snap distance from it.
    dtPolyRef Locate(const float* at, float* onMesh) const {
        // A click beside a wall lands in the strip the agent's radius keeps free: two cells more than it.
        const float snap = scale_.agentRadius + 2 * scale_.cellSize;
        // Half sizes of the search box: snap to each side and AgentHeight both up and down.
        const float extents[3] = {snap, AgentHeight, snap};
        dtQueryFilter filter;
        dtPolyRef ref = 0;
        if (dtStatusFailed(query_->findNearestPoly(at, extents, &filter, &ref, onMesh)) || !ref) return 0;
        // The box has corners farther away than snap, so the flat distance is checked as well.
        // With a snap of 1.1, a point 1 off in both x and z lies in the box but fails, as 2 >
        // 1.21.
        const float dx = onMesh[0] - at[0], dz = onMesh[2] - at[2];
        return dx * dx + dz * dz <= snap * snap ? ref : 0;
    }

    std::map<NavMesh::InstanceId, Placement> placements_;
    NavMesh::InstanceId next_ = 0;
    Scale scale_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
};

World& TheWorld() {
    static World world;
    return world;
}

} // namespace

std::shared_ptr<NavMeshData> NavMeshData::Build(const NavMeshBuildSettings& s) {
    const NavRect& w = s.walkable;
    // A zero agent radius is allowed; BakeTile then skips the erosion.
    if (w.width <= 0 || w.depth <= 0 || s.cellSize <= 0 || s.agentRadius < 0) return nullptr;
    auto data = std::make_shared<NavMeshData>();
    data->settings_ = s;
    // Baked tile by tile as when placed, so a large area never needs one large grid.
    const Placement alone = Place(data, {}, {});
    const Scale scale{s.cellSize, s.agentRadius};
    // Stops at the first tile that bakes and discards its bytes. An area past the tile limit gives
    // no tiles here and so ends as null too.
    for (const TileKey& key : TilesReached(alone.reach, scale))
        if (BakeTile({&alone}, TileBounds(key, scale), key.first, key.second, scale).data) return data;
    return nullptr;
}

NavMesh::InstanceId NavMesh::AddNavMeshData(const std::shared_ptr<NavMeshData>& data, Vector3 position,
                                            Quaternion rotation) {
    return data ? TheWorld().Add(data, position, rotation) : 0;
}

// An unknown id, 0 included, changes nothing.
void NavMesh::RemoveNavMeshData(InstanceId id) { TheWorld().Remove(id); }

std::size_t NavMesh::InstanceCount() { return TheWorld().count(); }

NavMeshPathStatus NavMesh::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) {
    return TheWorld().Path(from, to, corners);
}

} // namespace engine
