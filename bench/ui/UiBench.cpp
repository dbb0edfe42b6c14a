// The update screen at 1080x1920, headless: a frame whose progress text changes every frame (layout,
// mesh, batch, draw) beside the same number of quads drawn from one prepared vertex buffer through the
// same device; the draw calls per frame; and the CPU an unchanged screen costs at 60 frames a second
// beside a plain 60 fps sleep loop.
#include <benchmark/benchmark.h>
#include <GLES3/gl3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "BenchTable.h"
#include "ContentBuilder.h"
#include "app/EventManager.h"
#include "app/Events.h"
#include "engine/platform/Application.h"
#include "engine/resources/AssetBundle.h"
#include "engine/platform/Device.h"
#include "engine/scene/Log.h"
#include "engine/io/PackagedFiles.h"
#include "engine/scene/Player.h"
#include "engine/renderer/ScreenRenderer.h"
#include "engine/uikit/Font.h"
#include "hotupdate/index/ResourceFileMgr.h"
#include "hotupdate/UpdateView.h"

namespace {

namespace fs = std::filesystem;
using engine::render::ScreenRenderer;

// The packaged sample content on a throw-away device.
struct Device {
    Device() {
        // The process id in the folder name keeps two runs at the same time apart; the removal
        // below clears what an earlier process with the same id may have left.
        root = fs::temp_directory_path() / ("halvor-bench-ui-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "package");
        engine::Log::SetEcho(false);
        engine::Application::SetPaths((root / "app").string(), (root / "persistent").string(),
                                      (root / "package").string());
        engine::PackagedFiles::SetRoot((root / "package").string());
        halvor::content::BuildContent(fs::path(HALVOR_SOURCE_DIR) / "content" / "sample", root / "package", 1);
        engine::Screen::SetResolution(1080, 1920);
        // Runs last, once the paths, the package root and the sample content are all in place.
        halvor::ResourceFileMgr::Init();
    }
    ~Device() { fs::remove_all(root); }
    fs::path root;
};

Device& TheDevice() {
    // Built on the first call and shared by every later one, so the content is built once per
    // process; the destructor removes the folder when the program exits.
    static Device device;
    return device;
}

void RaiseProgress(int cur, int total) {
    halvor::EventManager::Shared().TriggerEvent(
        std::make_shared<halvor::ProgressEvent>(cur, total, halvor::Events::ShowDownloadProgress));
}

struct Screen {
    Screen() : renderer(engine::render::GlContext::CreateHeadless()) {
        // Called for its side effect: the paths and content must exist before the view below is
        // made.
        TheDevice();
        view = std::make_unique<halvor::UpdateView>(halvor::UpdateView::Info{"PC_1027", "Ver:1.0_1"});
        halvor::EventManager::Shared().TriggerEvent(
            std::make_shared<halvor::MsgEvent>("正在下载更新文件", halvor::Events::ShowUpdateText));
        RaiseProgress(1, 1000);
        player.StepFrames(40); // past the fade-in
        // One render before any timing, so whatever the first draw sets up is not charged to the
        // measured frames.
        renderer.Render();
    }
    ~Screen() {
        // Members are destroyed only after this body, so without the explicit reset the view would
        // still be alive while its bundles are unloaded.
        view.reset();
        engine::AssetBundle::UnloadAllAssetBundles(true);
    }
    engine::Player player{engine::ClockKind::Manual};
    ScreenRenderer renderer;
    std::unique_ptr<halvor::UpdateView> view;
};

// These globals carry results from BM_UpdateScreenFrame to BM_PreparedQuads and to the table in
// main. Zero quads or empty indices mean that the frame benchmark has not delivered a mesh.
int g_quads = 0;
double g_drawCalls = 0;
std::vector<engine::render::Vertex2D> g_vertices; // the last frame's mesh, for the baseline
std::vector<std::uint32_t> g_indices;
std::vector<engine::render::CanvasBatcher::Batch> g_batches;

void BM_UpdateScreenFrame(benchmark::State& state) {
    Screen screen;
    int n = 0, draws = 0, frames = 0;
    // Read after the screen is built, so the allocations of the setup lie before the starting
    // mark.
    const long long before = AllocationCount();
    for (auto _ : state) {
        // The value runs from 1 to 999, then 0, then 1 again, so two iterations in a row never
        // raise the same progress.
        RaiseProgress(++n % 1000, 1000);
        screen.player.Step();
        screen.renderer.Render();
        // GL may queue commands and return early; waiting here makes the frame's time include the
        // drawing itself, not just its submission.
        glFinish();
        draws += screen.renderer.drawCallsLastFrame();
        ++frames;
    }
    // Copied out while the screen still exists, since the batcher goes away with it at the end of
    // this function.
    g_vertices = screen.renderer.batcher().vertices();
    g_indices = screen.renderer.batcher().indices();
    g_batches = screen.renderer.batcher().batches();
    // Each quad has four vertices, so 400 vertices count as 100 quads.
    g_quads = static_cast<int>(g_vertices.size() / 4);
    g_drawCalls = frames ? static_cast<double>(draws) / frames : 0;
    state.counters["quads"] = g_quads;
    state.counters["draws/frame"] = g_drawCalls;
    halvor::bench::SetPerOp(state, 1, before);
}
// Wall time is used because waiting in glFinish may cost this thread little CPU time. Registered
// ahead of BM_PreparedQuads, which needs its mesh.
BENCHMARK(BM_UpdateScreenFrame)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same quads (the screen's last mesh) with the same textures, prepared once: only the clear and
// the draws per frame, so the difference is what layout, meshes, batching and the upload cost.
void BM_PreparedQuads(benchmark::State& state) {
    Screen screen;
    // Happens when a filter leaves out the frame benchmark; there is then nothing to draw.
    if (g_indices.empty()) {
        state.SkipWithError("run with BM_UpdateScreenFrame first");
        return;
    }
    engine::render::VertexBuffer buffer;
    // Uploaded once outside the loop, which keeps the transfer out of the baseline's frame time.
    buffer.Upload(g_vertices.data(), g_vertices.size(), g_indices.data(), g_indices.size());
    engine::render::Framebuffer target(1080, 1920);
    auto& device = screen.renderer.device();
    engine::Material material("Default", "UI/Default");
    for (auto _ : state) {
        device.BindFramebuffer(target);
        device.Clear({0, 0, 0, 1});
        for (auto& b : g_batches) {
            // Program and texture are chosen again for each batch, so that part of the cost stays
            // in the baseline and only the mesh work drops out.
            auto& program = screen.renderer.shaders().Use(material, device.TextureOf(b.texture), device, {1080, 1920});
            device.DrawIndexed(program, buffer, b.firstIndex, b.indexCount);
        }
        glFinish();
    }
    halvor::bench::SetPerOp(state, 1);
}
BENCHMARK(BM_PreparedQuads)->UseRealTime()->Unit(benchmark::kMicrosecond);

double CpuSeconds() {
    // User and system time of the whole process, all threads together: 1 s and 250,000 µs give
    // 1.25.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Percent of one core over `frames` frames at 60 a second.
template <class F> double CorePercent(F&& run) {
    const double cpu = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    run();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // For example, 0.06 s of CPU during 3 s of wall time is 2 percent; several busy threads can
    // push the figure above 100.
    return 100.0 * (CpuSeconds() - cpu) / wall;
}

// Three seconds at 60 frames a second, used for both the idle screen and the sleep loop so their
// percentages cover the same span.
constexpr int kIdleFrames = 180;

double IdleShellPercent(std::int64_t& drawn) {
    TheDevice();
    ScreenRenderer renderer(engine::render::GlContext::CreateHeadless());
    // The real clock paces the frames here, unlike the manual one in Screen; with no pacing the
    // CPU share would say nothing about 60 fps.
    engine::Player player(engine::ClockKind::Real);
    player.SetRenderStep([&] { renderer.Render(); });
    auto view = std::make_unique<halvor::UpdateView>(halvor::UpdateView::Info{"PC_1027", "Ver:1.0_1"});
    player.Run(60); // the fade-in
    // Taken after the fade-in, so the difference below counts only frames drawn while the screen
    // is unchanged.
    const std::int64_t before = renderer.framesDrawn();
    const double percent = CorePercent([&] { player.Run(kIdleFrames); });
    drawn = renderer.framesDrawn() - before;
    view.reset();
    engine::AssetBundle::UnloadAllAssetBundles(true);
    return percent;
}

double SleepLoopPercent() {
    return CorePercent([] {
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < kIdleFrames; ++i) {
            // Deadlines advance from the previous deadline, not from the time of waking, so late
            // wake-ups do not add up: 180 steps of 16,667 µs come to about 3 s.
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    });
}

} // namespace

int main(int argc, char** argv) {
    using halvor::bench::Goal;
    return halvor::bench::RunAndPrint(
        argc, argv,
        {
            {"Update screen frame, progress text changing, vs the same quads prepared", "BM_UpdateScreenFrame",
             "BM_PreparedQuads", Goal::AtMost(1.5)},
        },
        [](halvor::bench::Table& table) {
            // Without the frame benchmark there are no draw calls to report, so the row is left
            // out.
            if (g_quads > 0)
                table.Add({"Update screen draw calls per frame (the baseline draws the same batches)", g_drawCalls,
                           static_cast<double>(g_batches.size()), Goal::None(), NAN, "draws"});
            // The two CPU measurements do not depend on the benchmarks' globals and run one after
            // the other, so neither adds to the other's process-wide CPU time.
            std::int64_t drawn = 0;
            const double idle = IdleShellPercent(drawn);
            const double sleeping = SleepLoopPercent();
            table.Add({"Unchanged start screen at 60 fps, CPU % of one core (goal < 2), vs a 60 fps sleep loop", idle,
                       sleeping, Goal::None(), NAN, "%core"});
            std::printf("idle start screen: %.2f %% of a core, %lld frames drawn in %d; sleep loop %.2f %%\n", idle,
                        static_cast<long long>(drawn), kIdleFrames, sleeping);
        });
}
