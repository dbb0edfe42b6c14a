// The hot update's own cost: 200 files of 64 KiB and 3 of 50 MiB from nginx on loopback, through the
// hot-update engine (check, downloads with the digest of every file taken by its writer, moving, saving,
// clean-up) beside the download component alone fetching the same files in the same run. Also reports
// the longest frame of the update: hashing and moving run off the main thread (but for a file's small
// last piece, which is written and hashed at once when nothing else is under way).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "BenchTable.h"
#include "ContentPublisher.h"
#include "common/NginxServer.h"
#include "engine/scene/Log.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/ThreadPool.h"
#include "framework/DownloadComponent.h"
#include "hotupdate/index/EncryptUtils.h"
#include "hotupdate/HotfixDownloadBinding.h"
#include "hotupdate/HotfixIndex.h"
#include "hotupdate/Hotfixer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using halvor::Hotfixer;
using halvor::OrinFramework::DownloadComponent;

// Builds one tree of files, serves it over HTTP from the same machine and times two ways of
// bringing it into an emptied client directory. TheTree makes and publishes the files on first
// use, and both benchmarks share the result. Each iteration makes a Rig, whose RunUntil steps the
// player until the benchmark's condition holds and notes the longest step. The two maxima reach
// main through globals and become an extra row of the table, after which main deletes the tree.
struct Tree {
    fs::path root, server;
    std::vector<std::pair<std::string, std::string>> files; // name, digest
    std::unique_ptr<halvortest::NginxServer> nginx;
    std::string url;
};

Tree& TheTree() {
    static Tree tree = [] {
        Tree t;
        // The process id keeps parallel runs apart; a directory left over under the same id is
        // removed first.
        t.root = fs::temp_directory_path() / ("halvor-bench-hotfix-" + std::to_string(::getpid()));
        fs::remove_all(t.root);
        const fs::path out = t.root / "out";
        std::string index;
        auto add = [&](const std::string& name, std::size_t size, unsigned seed) {
            std::string bytes(size, '\0');
            // A linear congruential generator that wraps at 32 bits; bits 16 to 23 of each state
            // become the byte. The fixed seed of a file gives the same bytes in every run, and
            // each file has a seed of its own.
            for (char& b : bytes) b = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
            fs::create_directories((out / name).parent_path());
            // The temporary stream is closed at the end of the statement, so the file is complete
            // before it is published.
            std::ofstream(out / name, std::ios::binary) << bytes;
            std::string md5 = halvor::EncryptUtils::HashToMD5Hex(bytes);
            index += name + "|" + md5 + "|" + std::to_string(size) + "\n";
            t.files.emplace_back(name, md5);
        };
        for (int i = 0; i < 200; ++i) add("asset/small" + std::to_string(i) + ".content", 64 * 1024, 100 + i);
        for (int i = 0; i < 3; ++i) add("asset/big" + std::to_string(i) + ".content", 50 * 1024 * 1024, 7 + i);
        std::ofstream(out / "files.txt", std::ios::binary) << index;
        std::ofstream(out / "version.txt", std::ios::binary) << "2";
        t.server = t.root / "server";
        halvor::content::PublishContent(out, t.server);
        // The published copy is the one served, so the source files, 12.5 + 150 = 162.5 MiB, are
        // no longer needed.
        fs::remove_all(out);
        t.nginx = std::make_unique<halvortest::NginxServer>(t.server);
        t.url = t.nginx->Url("/");
        return t;
    }();
    return tree;
}

// A player with the framework's download component, stepped on real frame times.
struct Rig {
    engine::Player player{engine::ClockKind::Manual};
    engine::SceneObject* object = engine::SceneObject::Create("GameFramework");
    DownloadComponent* download = object->AddComponent<DownloadComponent>();
    double longestFrame = 0;

    // Each step is given the time since the previous step began, sleep included, but at most 0.25
    // s. longestFrame covers Step alone, so neither the sleep nor work done inside the condition
    // counts as frame time.
    template <class F> void RunUntil(F done) {
        auto last = Clock::now();
        while (!done()) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            auto start = Clock::now();
            player.Step(std::min(std::chrono::duration<double>(start - last).count(), 0.25));
            auto end = Clock::now();
            longestFrame = std::max(longestFrame, std::chrono::duration<double>(end - start).count());
            last = start;
        }
    }
    // The body runs before the members are destroyed, so the object and its download component go
    // while the player still exists.
    ~Rig() { engine::SceneObject::DestroyImmediate(object); }
};

// Both are maxima over all repetitions; zero means that the benchmark did not run.
double g_longestFrameMs = 0, g_longestDownloadFrameMs = 0;

void DownloadOnly(benchmark::State& state) {
    Tree& tree = TheTree();
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path dir = tree.root / "client";
        fs::remove_all(dir);
        Rig rig;
        int done = 0;
        rig.download->DownloadSuccess().Add(
            DownloadComponent::Event<halvor::OrinFramework::DownloadSuccessEventArgs>::Handler(
                [&](DownloadComponent*, const auto&) { ++done; }));
        state.ResumeTiming();
        for (auto& [name, md5] : tree.files)
            rig.download->AddDownload((dir / "tmp" / (md5 + "_tmp")).string(),
                                      tree.url + halvor::NameWithDigest(name, md5), false, {});
        // Only success events are counted, so the loop ends once all 203 files have arrived.
        rig.RunUntil([&] { return done == static_cast<int>(tree.files.size()); });
        g_longestDownloadFrameMs = std::max(g_longestDownloadFrameMs, rig.longestFrame * 1000);
    }
    halvor::bench::SetPerOp(state, 1);
}

void HotfixUpdate(benchmark::State& state) {
    Tree& tree = TheTree();
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path dir = tree.root / "client";
        fs::remove_all(dir);
        fs::create_directories(dir);
        Rig rig;
        // rig is declared before fix, so the download component is still there when fix goes out
        // of scope. The client directory is empty at this point, with neither a version file nor a
        // file list.
        auto fix = Hotfixer::Create(tree.url + "version.txt", tree.url + "files.txt", (dir / "version.txt").string(),
                                    (dir / "files.txt").string(), halvor::DownloadsThrough(*rig.download));
        std::atomic<bool> needUpdate{false}, completed{false};
        fix->OnCheck.Add(Hotfixer::CheckNotice::Handler([&](Hotfixer::CheckState s, std::int64_t, std::int32_t) {
            needUpdate = s == Hotfixer::CheckState::NeedUpdate;
        }));
        fix->HotfixCompleted.Add(
            Hotfixer::CompletedNotice::Handler([&](Hotfixer::CompletedEventArg) { completed = true; }));
        state.ResumeTiming();
        fix->CheckUpdate();
        rig.RunUntil([&] {
            // The check handler only raises a flag, and the update is started from here, between
            // two frames. exchange clears the flag as it reads it, so one notice starts one
            // update.
            if (needUpdate.exchange(false))
                fix->StartUpdate((dir / "tmp").string() + "/", dir.string() + "/", tree.url);
            return completed.load();
        });
        // The thread pool's shutdown is kept out of the measured time. Timing must be resumed
        // afterwards, because the library stops the timer itself when the loop ends.
        state.PauseTiming();
        g_longestFrameMs = std::max(g_longestFrameMs, rig.longestFrame * 1000);
        engine::ThreadPool::Shutdown();
        state.ResumeTiming();
    }
    halvor::bench::SetPerOp(state, 1);
}

// One iteration is one full fetch, repeated three times, each from an emptied directory.
// Wall-clock time is used because the server and other threads do work that the main thread's CPU
// time would miss.
BENCHMARK(DownloadOnly)
    ->Name("Download_Only")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(HotfixUpdate)
    ->Name("Hotfix_Update")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    engine::Log::SetEnabled(false);
    using halvor::bench::Goal;
    const int status = halvor::bench::RunAndPrint(
        argc, argv,
        {
            {"hot update of 200x64 KiB + 3x50 MiB from nginx (check to clean-up) vs the download component alone",
             "Hotfix_Update", "Download_Only", Goal::None()},
        },
        [](halvor::bench::Table& table) {
            // If a filter leaves the hot update out, the maximum is still 0 and the row is
            // skipped.
            if (g_longestFrameMs > 0)
                table.Add(
                    {"longest frame, hot update vs download component alone (hashing, moving off the main thread)",
                     g_longestFrameMs, g_longestDownloadFrameMs, Goal::None(), NAN, "ms"});
        });
    std::error_code ignored;
    // The overload with an error code reports a failure without throwing, so a failed clean-up
    // can't replace the status of the run.
    fs::remove_all(TheTree().root, ignored);
    return status;
}
