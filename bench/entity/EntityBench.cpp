// The entity component's two paths: a show and hide of a pooled entity (time and heap allocations per
// cycle, beside an empty frame), and a full load of an entity through its bundle, its template and
// the instantiation, beside a raw open of the same bundle file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "BenchTable.h"
#include "BuildOutputIndex.h"
#include "ContentBuilder.h"
#include "app/startup/AppMgr.h"
#include "assets/AssetBundleCache.h"
#include "assets/AssetBundleMgr.h"
#include "engine/resources/AssetBundle.h"
#include "engine/scene/Log.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "framework/EntityComponent.h"
#include "framework/ObjectPoolComponent.h"
#include "framework/ResourceLoadComponent.h"

namespace {

namespace fs = std::filesystem;
using halvor::OrinFramework::EntityComponent;
using halvor::OrinFramework::EntityGroupForEditor;
using halvor::OrinFramework::ObjectPoolComponent;
using halvor::OrinFramework::ResourceLoadComponent;

constexpr const char* kPath = "Views/Hero";
constexpr const char* kBundle = "online_views_hero.content";

// A view template of 40 nodes in two levels, built into content once per process.
struct Content {
    fs::path root = fs::temp_directory_path() / ("halvor_bench_entity_" + std::to_string(::getpid()));
    std::string bundleFile;

    Content() {
        engine::Log::SetEcho(false);
        fs::path src = root / "src", out = root / "out";
        fs::create_directories(src / "Online" / "Views");
        std::string children;
        for (int i = 0; i < 8; ++i) {
            std::string leaves;
            for (int j = 0; j < 4; ++j)
                leaves += std::string(j ? "," : "") + R"({"name":"L)" + std::to_string(j) + R"(","position":[1,2,3]})";
            children +=
                std::string(i ? "," : "") + R"({"name":"C)" + std::to_string(i) + R"(","children":[)" + leaves + "]}";
        }
        std::ofstream(src / "Online" / "Views" / "Hero.prefab") << R"({"name":"Hero","children":[)" << children << "]}";
        halvor::content::BuildContent(src, out, 1);
        halvor::content::IndexBuildOutput(out);
        bundleFile = (out / "asset" / kBundle).string();
    }
    ~Content() { fs::remove_all(root); }
};

Content& content() {
    static Content c;
    return c;
}

// A player with the resource manager and the three framework components, and the group "ui".
struct World {
    engine::Player player{engine::ClockKind::Manual};
    halvor::AssetBundleMgr* mgr = nullptr;
    ObjectPoolComponent* pools = nullptr;
    EntityComponent* entities = nullptr;

    World() {
        content();
        auto owned = std::make_unique<halvor::AssetBundleMgr>();
        mgr = owned.get();
        halvor::AppMgr::SetResourceMgrForTests(std::move(owned));
        mgr->Init();
        auto* object = engine::SceneObject::Create("Framework");
        pools = object->AddComponent<ObjectPoolComponent>();
        object->AddComponent<ResourceLoadComponent>();
        entities = object->AddComponent<EntityComponent>(object->transform(),
                                                         std::vector<EntityGroupForEditor>{{"ui", 10, 0, 1000, 1000}});
        player.Step();
    }
    ~World() {
        halvor::AssetBundleCache::Clear();
        engine::AssetBundle::UnloadAllAssetBundles(true);
    }
    // Shows the entity and steps until its handler ran; returns its id.
    int ShowLoaded() {
        bool shown = false;
        const int id = entities->ShowEntity(kPath, "ui",
                                            halvor::OrinFramework::EntityComponent::ShowEntityHandler(
                                                [&](engine::SceneObject*, const std::any&) { shown = true; }));
        while (!shown) player.Step();
        return id;
    }
};

void BM_PooledShowHideCycle(benchmark::State& state) {
    World world;
    world.entities->HideEntity(world.ShowLoaded());
    world.player.Step();
    const auto handler = EntityComponent::ShowEntityHandler([](engine::SceneObject*, const std::any&) {});
    for (int i = 0; i < 100; ++i) { // warm-up: records, list nodes and map nodes come from their pools
        world.entities->HideEntity(world.entities->ShowEntity(kPath, "ui", handler));
        world.player.Step();
    }
    const long long before = AllocationCount();
    for (auto _ : state) {
        const int id = world.entities->ShowEntity(kPath, "ui", handler);
        world.entities->HideEntity(id);
        world.player.Step(); // the instance goes back to the pool
    }
    halvor::bench::SetPerOp(state, 1, before);
}
BENCHMARK(BM_PooledShowHideCycle);

// Baseline of the cycle above: the frame alone, with the same world.
void BM_EmptyFrame(benchmark::State& state) {
    World world;
    world.entities->HideEntity(world.ShowLoaded());
    world.player.Step();
    const long long before = AllocationCount();
    for (auto _ : state) world.player.Step();
    halvor::bench::SetPerOp(state, 1, before);
}
BENCHMARK(BM_EmptyFrame);

// What the engine itself spends of the cycle: hiding and showing the same instance directly.
void BM_SetActiveOffOn(benchmark::State& state) {
    World world;
    engine::SceneObject* instance = nullptr;
    world.entities->ShowEntity(kPath, "ui",
                               halvor::OrinFramework::EntityComponent::ShowEntityHandler(
                                   [&](engine::SceneObject* shown, const std::any&) { instance = shown; }));
    while (!instance) world.player.Step();
    const long long before = AllocationCount();
    for (auto _ : state) {
        instance->SetActive(false);
        instance->SetActive(true);
    }
    halvor::bench::SetPerOp(state, 1, before);
}
BENCHMARK(BM_SetActiveOffOn);

// Bundle open, template load and instantiation through the components; the instance is released and
// the bundle unloaded between iterations, outside the timing.
void BM_FullEntityLoad(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        const int id = world.ShowLoaded();
        state.PauseTiming();
        world.entities->HideEntity(id);
        world.player.Step();
        world.pools->ReleaseAllUnused();
        world.player.Step(); // the instance is destroyed and gives its bundle reference back
        if (halvor::AssetBundleCache::IsInCache(kBundle)) state.SkipWithError("the bundle stayed open");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FullEntityLoad)->Unit(benchmark::kMicrosecond);

// Baseline: the same bundle file opened at once and closed again.
void BM_RawBundleOpen(benchmark::State& state) {
    content();
    for (auto _ : state) {
        auto bundle = engine::AssetBundle::LoadFromFile(content().bundleFile, 0, 11);
        if (!bundle) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(bundle.get());
        bundle->Unload(true);
    }
}
BENCHMARK(BM_RawBundleOpen)->Unit(benchmark::kMicrosecond);

// Baseline over frames: the same file opened through the engine's asynchronous open.
void BM_RawBundleOpenOverFrames(benchmark::State& state) {
    content();
    engine::Player player(engine::ClockKind::Manual);
    for (auto _ : state) {
        auto request = engine::AssetBundle::LoadFromFileAsync(content().bundleFile, 0, 11);
        while (!request->IsDone()) player.Step();
        if (!request->assetBundle()) state.SkipWithError("open failed");
        request->assetBundle()->Unload(true);
    }
}
BENCHMARK(BM_RawBundleOpenOverFrames)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    using halvor::bench::Goal;
    return halvor::bench::RunAndPrint(
        argc, argv,
        {
            {"entity pooled show+hide cycle vs an empty frame", "BM_PooledShowHideCycle", "BM_EmptyFrame",
             Goal::None()},
            {"entity SetActive off+on vs an empty frame", "BM_SetActiveOffOn", "BM_EmptyFrame", Goal::None()},
            {"entity full load (bundle, template, instance) vs a raw bundle open", "BM_FullEntityLoad",
             "BM_RawBundleOpen", Goal::None()},
            {"raw bundle open over frames vs at once", "BM_RawBundleOpenOverFrames", "BM_RawBundleOpen", Goal::None()},
        });
}
