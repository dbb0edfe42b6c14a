// Screen effects: a headless frame of 10,000 live particles (simulated, their camera-facing quads
// rebuilt and drawn) beside the same quads drawn from one prepared mesh, and a path query across a
// 200 x 200 cell area with obstacles beside locating its two ends.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "BenchTable.h"
#include "engine/graphics/Camera.h"
#include "engine/platform/Device.h"
#include "engine/resources/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/navigation/NavMesh.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/ParticleSystemRenderer.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/renderer/ScreenRenderer.h"

namespace {

using namespace engine;

constexpr int Particles = 10000;

// A 1080x1920 headless frame looking at 10,000 small quads: live particles (moved, their camera-facing
// quads rewritten every frame) or the same quads as one prepared mesh.
struct QuadFrame {
    explicit QuadFrame(bool live) {
        Screen::SetResolution(1080, 1920);
        renderer = std::make_unique<render::ScreenRenderer>(render::GlContext::CreateHeadless());
        eye = SceneObject::Create("Camera");
        eye->transform()->SetPosition({0, 0, -10});
        eye->AddComponent<Camera>()->orthographicSize = 12;
        rain = SceneObject::Create("Rain");
        auto* p = rain->AddComponent<ParticleSystem>();
        p->maxParticles = Particles;
        p->startLifetime = 1e9f;
        p->rateOverTime = Particles;
        p->startSize = 0.05f;
        p->startSpeed = 0.1f;
        p->direction = {0, -1, 0};
        p->shapeBox = {12, 20, 0};
        rain->AddComponent<ParticleSystemRenderer>(); // with the mesh filter and renderer it writes to
        auto* filter = rain->GetComponent<MeshFilter>();
        auto* meshRenderer = rain->GetComponent<MeshRenderer>();
        if (!filter || !meshRenderer) throw std::logic_error("the particle renderer made no mesh parts");
        meshRenderer->sharedMaterials = {std::make_shared<Material>("Rain", "UI/Default")};
        p->Play();
        p->Simulate(1.0f);
        player.Step();
        if (!live) { // freeze the quads into a mesh of their own: drawn as they are, never rebuilt
            auto prepared = std::make_shared<Mesh>(*filter->sharedMesh);
            auto material = meshRenderer->sharedMaterials;
            SceneObject::DestroyImmediate(rain);
            rain = SceneObject::Create("Prepared");
            rain->AddComponent<MeshFilter>()->sharedMesh = prepared;
            rain->AddComponent<MeshRenderer>()->sharedMaterials = material;
        }
    }
    ~QuadFrame() {
        SceneObject::DestroyImmediate(rain);
        SceneObject::DestroyImmediate(eye);
        renderer.reset();
    }
    void Run() {
        player.Step();
        renderer->Render();
        glFinish(); // the frame's GL work inside the timing
    }
    Player player{ClockKind::Manual};
    std::unique_ptr<render::ScreenRenderer> renderer;
    SceneObject* eye = nullptr;
    SceneObject* rain = nullptr;
};

void BM_ParticleFrame(benchmark::State& state) {
    QuadFrame frame(true);
    for (auto _ : state) frame.Run();
    auto* particles = frame.rain->GetComponent<ParticleSystem>();
    state.counters["particles"] = particles ? static_cast<double>(particles->particleCount()) : 0.0;
    halvor::bench::SetPerOp(state, 1);
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PreparedQuads(benchmark::State& state) {
    QuadFrame frame(false);
    for (auto _ : state) frame.Run();
    halvor::bench::SetPerOp(state, 1);
}
BENCHMARK(BM_PreparedQuads)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// Placing the maze and taking it away again, 100 units east of another so the tiles along their shared
// edge bake both, beside the same with nothing else placed.
void PlaceAndRemove(benchmark::State& state, bool beside) {
    const auto maze = Maze();
    const auto other = beside ? NavMesh::AddNavMeshData(maze) : 0;
    for (auto _ : state) NavMesh::RemoveNavMeshData(NavMesh::AddNavMeshData(maze, {100, 0, 0}));
    NavMesh::RemoveNavMeshData(other);
    halvor::bench::SetPerOp(state, 1);
}
void BM_PlaceBeside(benchmark::State& state) { PlaceAndRemove(state, true); }
void BM_PlaceAlone(benchmark::State& state) { PlaceAndRemove(state, false); }
BENCHMARK(BM_PlaceBeside);
BENCHMARK(BM_PlaceAlone);

} // namespace

int main(int argc, char** argv) {
    using halvor::bench::Goal;
    return halvor::bench::RunAndPrint(
        argc, argv,
        {
            {"1080x1920 frame: 10,000 particles simulated and drawn, vs 10,000 prepared quads drawn",
             "BM_ParticleFrame", "BM_PreparedQuads", Goal::None()},
            {"path query across a 200x200-cell maze of 9 walls, vs one within an open stretch", "BM_PathQuery",
             "BM_PathQueryOpen", Goal::None()},
            {"placing and removing the maze beside another (shared tiles bake both), vs alone", "BM_PlaceBeside",
             "BM_PlaceAlone", Goal::None()},
        });
}
