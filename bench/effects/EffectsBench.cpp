// Screen effects on the CPU: a frame of 10,000 live particles (simulation plus their camera-facing
// quads written into a vertex array) beside filling the same array from one prepared quad buffer, and
// a path query across a 200 x 200 cell area with obstacles beside locating its two ends.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "BenchTable.h"
#include "engine/NavMesh.h"
#include "engine/ParticleSystem.h"
#include "engine/Player.h"
#include "engine/SceneObject.h"

namespace {

using namespace engine;

constexpr int Particles = 10000;
struct Vertex {
    float x, y, z, u, v, r, g, b, a;
};

// Four corners per particle facing a camera that looks along +z: offsets in x and y by the size.
void WriteQuads(const std::vector<Particle>& ps, std::vector<Vertex>& out) {
    out.resize(ps.size() * 4);
    Vertex* v = out.data();
    for (const Particle& p : ps) {
        const float h = p.size / 2;
        const Color c = p.color;
        *v++ = {p.position.x - h, p.position.y - h, p.position.z, 0, 0, c.r, c.g, c.b, c.a};
        *v++ = {p.position.x + h, p.position.y - h, p.position.z, 1, 0, c.r, c.g, c.b, c.a};
        *v++ = {p.position.x + h, p.position.y + h, p.position.z, 1, 1, c.r, c.g, c.b, c.a};
        *v++ = {p.position.x - h, p.position.y + h, p.position.z, 0, 1, c.r, c.g, c.b, c.a};
    }
}

void BM_ParticleFrame(benchmark::State& state) {
    Player player;
    auto* p = SceneObject::Create("Rain")->AddComponent<ParticleSystem>();
    p->maxParticles = Particles;
    p->startLifetime = 1e9f;
    p->rateOverTime = Particles;
    p->startSpeed = 1;
    p->direction = {0, -1, 0};
    p->shapeBox = {20, 0, 20};
    p->Play();
    p->Simulate(1.0f);
    // Full from here on: each frame moves every particle and writes its quad.
    std::vector<Vertex> quads;
    for (auto _ : state) {
        p->Simulate(1.0f / 60);
        WriteQuads(p->particles(), quads);
        benchmark::DoNotOptimize(quads.data());
    }
    state.counters["particles"] = static_cast<double>(p->particleCount());
    halvor::bench::SetPerOp(state, 1);
}
BENCHMARK(BM_ParticleFrame);

void BM_PreparedQuads(benchmark::State& state) {
    std::vector<Vertex> prepared(Particles * 4, Vertex{1, 2, 3, 0, 0, 1, 1, 1, 1}), quads;
    for (auto _ : state) {
        quads.resize(prepared.size());
        std::memcpy(quads.data(), prepared.data(), prepared.size() * sizeof(Vertex));
        benchmark::DoNotOptimize(quads.data());
    }
    halvor::bench::SetPerOp(state, 1);
}
BENCHMARK(BM_PreparedQuads);

// 200 x 200 cells of 0.5 units, walls every 10 units with alternating gaps: the walk zig-zags.
std::shared_ptr<NavMeshData> Maze() {
    NavMeshBuildSettings s;
    s.cellSize = 0.5f;
    s.agentRadius = 0.5f;
    s.walkable = {50, 50, 100, 100};
    for (int i = 1; i < 10; ++i) s.obstacles.push_back({i * 10.0f, i % 2 ? 45.0f : 55.0f, 1, 90});
    return NavMeshData::Build(s);
}

void BM_PathQuery(benchmark::State& state) {
    const auto id = NavMesh::AddNavMeshData(Maze());
    std::vector<Vector3> corners;
    for (auto _ : state) {
        NavMesh::CalculatePath({2, 0, 50}, {98, 0, 50}, corners);
        benchmark::DoNotOptimize(corners.data());
    }
    state.counters["corners"] = static_cast<double>(corners.size());
    NavMesh::RemoveNavMeshData(id);
    halvor::bench::SetPerOp(state, 1);
}
BENCHMARK(BM_PathQuery);

// The same query between two points of one open stretch: locating both ends and a one-polygon walk.
void BM_PathQueryOpen(benchmark::State& state) {
    const auto id = NavMesh::AddNavMeshData(Maze());
    std::vector<Vector3> corners;
    for (auto _ : state) {
        NavMesh::CalculatePath({2, 0, 50}, {4, 0, 52}, corners);
        benchmark::DoNotOptimize(corners.data());
    }
    NavMesh::RemoveNavMeshData(id);
    halvor::bench::SetPerOp(state, 1);
}
BENCHMARK(BM_PathQueryOpen);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    using halvor::bench::Goal;
    halvor::bench::Table table;
    benchmark::RunSpecifiedBenchmarks(&table);
    table.Add("10,000 particles simulated + quads written per frame, vs copying 10,000 prepared quads",
              "BM_ParticleFrame", "BM_PreparedQuads", Goal::None());
    table.Add("path query across a 200x200-cell maze of 9 walls, vs one within an open stretch", "BM_PathQuery",
              "BM_PathQueryOpen", Goal::None());
    table.Print();
    benchmark::Shutdown();
    return 0;
}
