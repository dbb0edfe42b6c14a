// A 1080x1920 frame of a world scene, headless: a tiled ground, the world fog (64 x 64 cells), 10,000
// grass blades and a UI panel, beside the same scene with ground and UI only (the cost of the fog and
// the grass); and the 10,000 blades alone drawn as one instanced batch beside one mesh renderer each,
// with and without rasterizing their pixels.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "BenchTable.h"
#include "engine/platform/Application.h"
#include "engine/graphics/Camera.h"
#include "engine/platform/Device.h"
#include "engine/scene/Log.h"
#include "engine/resources/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/renderer/ScreenRenderer.h"
#include "engine/uikit/Canvas.h"
#include "engine/uikit/Image.h"
#include "engine/uikit/RectTransform.h"
#include "render/GrassMeshDraw.h"
#include "render/WorldFog.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;
constexpr int Blades = 10000;

struct Scene {
    Scene(bool fog, int grass /* 0 none, 1 instanced, 2 one by one */, bool ground) {
        root = fs::temp_directory_path() / ("halvor-bench-render-" + std::to_string(::getpid()));
        fs::create_directories(root);
        Log::SetEcho(false);
        Application::SetPaths(root.string(), root.string(), root.string());
        Screen::SetResolution(1080, 1920);
        renderer = std::make_unique<render::ScreenRenderer>(render::GlContext::CreateHeadless());
        world = SceneObject::Create("World");
        SceneObject* eye = SceneObject::Create("Camera", world->transform());
        eye->transform()->SetLocalPosition({0, 0, -10});
        auto* camera = eye->AddComponent<Camera>();
        camera->orthographicSize = 16;
        for (int x = -5; ground && x <= 5; ++x)
            for (int y = -8; y <= 8; ++y) {
                SceneObject* tile = SceneObject::Create("Tile", world->transform());
                tile->transform()->SetLocalPosition({x * 2.0f, y * 2.0f, 5});
                tile->transform()->SetLocalScale({2, 2, 1});
                tile->AddComponent<SpriteRenderer>()->color = {0.3f + 0.02f * ((x + y) & 3), 0.5f, 0.2f, 1};
            }
        auto blade = Mesh::Quad();
        auto material = std::make_shared<Material>("Grass", "UI/Default");
        if (grass) {
            SceneObject* field = SceneObject::Create("Field", world->transform());
            for (int i = 0; i < Blades; ++i) {
                SceneObject* b = SceneObject::Create("Blade", field->transform());
                b->transform()->SetLocalPosition(
                    {static_cast<float>(i % 100) * 0.2f - 10, static_cast<float>(i / 100) * 0.3f - 15, 1});
                b->transform()->SetLocalScale({0.1f, 0.3f, 1});
                b->AddComponent<MeshFilter>()->sharedMesh = blade;
                b->AddComponent<MeshRenderer>()->sharedMaterials = {material};
            }
            if (grass == 1) field->AddComponent<halvor::GrassMeshDraw>();
        }
        if (fog) {
            SceneObject* f = SceneObject::Create("Fog", world->transform());
            f->AddComponent<SpriteRenderer>();
            auto* worldFog = f->AddComponent<halvor::WorldFog>();
            worldFog->InitParams(64, 64, 0, 10, 1, 0);
            worldFog->LoadJson("bench", 1);
            worldFog->transform()->SetLocalScale({0.5f * 64, 0.5f * 64, 1});
        }
        SceneObject* canvas = SceneObject::Create("Canvas", world->transform());
        canvas->AddComponent<ui::Canvas>();
        auto* panel = ui::RectTransform::Of(SceneObject::Create("Panel", canvas->transform()));
        panel->SetAnchorMin({0.1f, 0.8f});
        panel->SetAnchorMax({0.9f, 0.95f});
        panel->SetSizeDelta({0, 0});
        panel->sceneObject()->AddComponent<ui::Image>()->SetColor({0, 0, 0, 0.6f});
        player.Step();
    }
    ~Scene() {
        SceneObject::DestroyImmediate(world);
        renderer.reset();
        fs::remove_all(root);
    }
    void Frame() {
        player.Step();
        if (discard) glEnable(GL_RASTERIZER_DISCARD);
        renderer->Render();
        glFinish(); // the frame's GL work inside the timing
        glDisable(GL_RASTERIZER_DISCARD);
    }
    bool discard = false; // no pixels: only what the CPU and the vertex stage spend
    Player player{ClockKind::Manual};
    fs::path root;
    std::unique_ptr<render::ScreenRenderer> renderer;
    SceneObject* world = nullptr;
};

void RunFrames(benchmark::State& state, bool fog, int grass, bool ground = true, bool discard = false) {
    Scene scene(fog, grass, ground);
    scene.discard = discard;
    scene.Frame();
    for (auto _ : state) scene.Frame();
    state.counters["draws"] = scene.renderer->drawCallsLastFrame();
    halvor::bench::SetPerOp(state, 1);
}

void BM_WorldFrame_WithFogAndGrass(benchmark::State& state) { RunFrames(state, true, 1); }
void BM_WorldFrame_GroundAndUiOnly(benchmark::State& state) { RunFrames(state, false, 0); }
// The grass alone (over the UI), so the comparison is the blades' cost and not the scene's.
void BM_Grass_Instanced(benchmark::State& state) { RunFrames(state, false, 1, false); }
void BM_Grass_OneByOne(benchmark::State& state) { RunFrames(state, false, 2, false); }
// Without rasterizing: the software rasterizer of a headless machine shades the blades' pixels at the
// same cost both ways, so this is the part instancing saves.
void BM_GrassSubmit_Instanced(benchmark::State& state) { RunFrames(state, false, 1, false, true); }
void BM_GrassSubmit_OneByOne(benchmark::State& state) { RunFrames(state, false, 2, false, true); }
BENCHMARK(BM_WorldFrame_WithFogAndGrass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorldFrame_GroundAndUiOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Grass_Instanced)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Grass_OneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrassSubmit_Instanced)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrassSubmit_OneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    using halvor::bench::Goal;
    return halvor::bench::RunAndPrint(
        argc, argv,
        {
            {"1080x1920 world frame: fog + 10,000 grass + UI vs ground + UI", "BM_WorldFrame_WithFogAndGrass",
             "BM_WorldFrame_GroundAndUiOnly", Goal::None()},
            {"10,000 grass blades: one instanced batch vs one renderer each", "BM_Grass_Instanced", "BM_Grass_OneByOne",
             Goal::AtLeast(10)},
            {"10,000 grass blades without rasterizing: instanced vs one renderer each", "BM_GrassSubmit_Instanced",
             "BM_GrassSubmit_OneByOne", Goal::AtLeast(10)},
        });
}
