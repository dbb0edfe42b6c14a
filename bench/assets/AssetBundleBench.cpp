// Opening 200 bundles with dependencies and loading one asset from each, at once and over frames,
// against reading the same files raw.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "BenchTable.h"
#include "BuildOutputIndex.h"
#include "ContentBuilder.h"
#include "assets/AssetBundleCache.h"
#include "assets/AssetBundleMgr.h"
#include "engine/resources/AssetBundle.h"
#include "engine/scene/Log.h"
#include "engine/io/PackagedFiles.h"
#include "engine/scene/Player.h"
#include "engine/resources/Texture.h"

namespace {

namespace fs = std::filesystem;
// Builds a set of small content bundles once per process in a temporary folder, then times three
// ways of reading it: the plain file bytes, the manager's immediate open, and its asynchronous
// open driven by player frames. The benchmarks share one static content object, whose file list
// feeds the raw read and whose bundle names feed the two manager runs. One iteration covers the
// whole set, so the times compare directly. Both manager runs clear the bundle cache inside the
// timing, before the next iteration opens the bundles again.
constexpr int kBundles = 200;
constexpr int kShared = 20;

// 200 material bundles, each depending on one of 20 texture bundles.
struct Content {
    // The process id keeps two runs at the same time out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("halvor_bench_assets_" + std::to_string(::getpid()));
    std::vector<std::string> bundles, files;

    Content() {
        engine::Log::SetEcho(false);
        fs::path src = root / "src", out = root / "out";
        fs::create_directories(src / "Base" / "Shared");
        fs::create_directories(src / "Base" / "Items");
        engine::Texture t("t", 32, 32);
        auto png = t.EncodePng();
        for (int i = 0; i < kShared; ++i)
            std::ofstream(src / "Base" / "Shared" / ("S" + std::to_string(i) + ".png"), std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), png.size());
        // The remainder spreads the materials evenly: item 27 points to S7.png, and every texture
        // serves ten of the 200 materials.
        for (int i = 0; i < kBundles; ++i)
            std::ofstream(src / "Base" / "Items" / ("I" + std::to_string(i) + ".mat"))
                << R"({"shader":"World/Lit","floats":{"_Glossiness":0.5},"textures":{"_MainTex":{"path":"Base/Shared/S)"
                << i % kShared << R"(.png"}}})";
        halvor::content::BuildContent(src, out, 1);
        files = halvor::content::IndexBuildOutput(out);
        // These must match the names the build gives: Base/Items/I7.mat is opened as
        // base_items_i7.content.
        for (int i = 0; i < kBundles; ++i) bundles.push_back("base_items_i" + std::to_string(i) + ".content");
    }
    ~Content() { fs::remove_all(root); }
};

Content& Data() {
    static Content content;
    return content;
}

void BM_RawRead(benchmark::State& state) {
    auto& files = Data().files;
    for (auto _ : state) {
        std::size_t total = 0;
        for (auto& f : files) total += engine::ReadFileBytes(f)->size();
        benchmark::DoNotOptimize(total);
    }
}

void BM_OpenAtOnce(benchmark::State& state) {
    auto& data = Data();
    halvor::AssetBundleMgr mgr;
    mgr.Init();
    // Taken after Init, so the manager's setup stays out of the allocation count.
    const long long before = AllocationCount();
    for (auto _ : state) {
        for (int i = 0; i < kBundles; ++i) {
            auto bundle = mgr.LoadAssetBundle(data.bundles[i]);
            benchmark::DoNotOptimize(bundle->LoadAsset("I" + std::to_string(i)));
        }
        halvor::AssetBundleCache::Clear();
    }
    halvor::bench::SetPerOp(state, 1, before);
    mgr.Clear();
}

void BM_OpenOverFrames(benchmark::State& state) {
    auto& data = Data();
    engine::Player player(engine::ClockKind::Manual);
    halvor::AssetBundleMgr mgr;
    mgr.Init();
    std::int64_t frames = 0;
    for (auto _ : state) {
        int loaded = 0;
        std::vector<std::shared_ptr<engine::AssetBundleRequest>> requests;
        // The callback may run in a later frame, so it takes i by value. It holds requests by
        // reference, which stays valid because the wait below ends only once 200 requests have
        // finished.
        for (int i = 0; i < kBundles; ++i)
            mgr.GetAssetBundleAsync(
                data.bundles[i],
                halvor::AssetBundleMgr::BundleAction([&, i](std::shared_ptr<engine::AssetBundle> bundle) {
                    requests.push_back(bundle->LoadAssetAsync("I" + std::to_string(i)));
                }));
        while (loaded < kBundles) {
            player.Step();
            ++frames;
            // Recounted from zero each frame, since requests can still grow as bundles open and a
            // finished request would otherwise be counted twice.
            loaded = 0;
            for (auto& r : requests) loaded += r->IsDone() && r->asset();
        }
        halvor::AssetBundleCache::Clear();
    }
    // kAvgIterations divides the total by the iterations: 36 frames over 3 iterations show as 12.
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    mgr.Clear();
}

BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAtOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOverFrames)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    Data();
    using halvor::bench::Goal;
    return halvor::bench::RunAndPrint(argc, argv,
                                      {
                                          {"200 bundles + 20 deps, open+load at once, vs a raw read", "BM_OpenAtOnce",
                                           "BM_RawRead", Goal::AtMost(1.5)},
                                          {"200 bundles + 20 deps, open+load over frames, vs a raw read",
                                           "BM_OpenOverFrames", "BM_RawRead", Goal::None()},
                                      });
}
