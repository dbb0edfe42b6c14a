// Downloads from nginx on loopback through the download component (its three agents, the real clock
// at 60 frames a second) beside the curl command line fetching the same files with
// `--parallel --parallel-max 3` into the same kind of folder: wall time, CPU time (user + system of
// the process doing the work) and, for the large set, the longest frame.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchTable.h"
#include "common/NginxServer.h"
#include "engine/scene/Behaviour.h"
#include "engine/io/HttpRequest.h"
#include "engine/scene/Log.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "framework/DownloadComponent.h"

// Writes sets of test files into a temporary web folder, serves them with nginx, and fetches each
// set three times with the curl program and three times with the download component. The
// component's run steps the player one frame at a time until a watching behaviour sees no download
// left and asks to quit; curl runs as a child process whose usage is read when it exits. Both give
// a cost in nanoseconds, and the medians become table rows. The server lives in an inner block, so
// it is gone before its folder is removed.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The name serves as command-line argument, folder under the web root and part of the URL; the
// files in it are numbered from 0.
struct Set {
    std::string name;
    int count;
    std::size_t size;
};

// Figures that a run does not measure stay 0: curl has no frames and no allocation count.
struct Cost {
    double wallNs = 0;
    double cpuNs = 0;
    double longestFrameNs = 0;
    long long allocations = 0;
};

// The kernel splits times into seconds and microseconds: 1.5 s user plus 0.25 s system gives 1e9 +
// 750000 * 1e3 = 1.75e9 ns.
double CpuNs(const rusage& u) {
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e9 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e3;
}

// The total runs from process start and covers all threads of this process but not curl or nginx,
// so callers subtract two readings.
double SelfCpuNs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return CpuNs(u);
}

void MakeFiles(const fs::path& root, const Set& set) {
    fs::create_directories(root / set.name);
    std::vector<char> bytes(set.size);
    for (int i = 0; i < set.count; ++i) {
        // One byte in each 4096 is set, from file number plus block number, so neighbouring files
        // differ: file 3 has 5 at offset 8192. The same offsets are overwritten for every file, so
        // the buffer can be reused.
        for (std::size_t b = 0; b < bytes.size(); b += 4096) bytes[b] = static_cast<char>(i + b / 4096);
        std::ofstream(root / set.name / std::to_string(i), std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

// Ends the frames once every download finished, and records each frame's working time.
class Watch : public engine::Behaviour {
public:
    Clock::time_point frameStart;
    double longestNs = 0;
    int remaining = 0;

protected:
    void OnLateFrame() override {
        // Counts from the stamp set just before the frame to this call; whatever the frame does
        // afterwards is left out. Measuring before the quit check includes the last frame too.
        longestNs = std::max(longestNs, std::chrono::duration<double, std::nano>(Clock::now() - frameStart).count());
        if (remaining == 0) engine::Player::Current()->RequestQuit();
    }
};

Cost Ours(const halvortest::NginxServer& nginx, const Set& set, const fs::path& out) {
    using namespace halvor::OrinFramework;
    fs::remove_all(out);
    Cost cost;
    engine::Player player(engine::ClockKind::Real);
    engine::SceneObject* object = engine::SceneObject::Create("GameFramework");
    auto* download = object->AddComponent<DownloadComponent>();
    auto* watch = object->AddComponent<Watch>();
    // Must be set before the first frame, because the watch quits as soon as it sees zero. Success
    // and failure both count down, so a failed download cannot keep the loop running.
    watch->remaining = set.count;
    int failures = 0;
    download->DownloadSuccess().Add(DownloadComponent::Event<DownloadSuccessEventArgs>::Handler(
        [watch](DownloadComponent*, const DownloadSuccessEventArgs&) { --watch->remaining; }));
    download->DownloadFailure().Add(DownloadComponent::Event<DownloadFailureEventArgs>::Handler(
        [watch, &failures](DownloadComponent*, const DownloadFailureEventArgs& e) {
            std::fprintf(stderr, "download failed: %s\n", e.ErrorMessage.c_str());
            ++failures;
            --watch->remaining;
        }));
    // The starting readings come after the player, components and handlers are set up, and the
    // closing ones before the object is destroyed, so the figures cover only queueing and frames.
    const long long allocations = AllocationCount();
    const double cpu = SelfCpuNs();
    const auto started = Clock::now();
    for (int i = 0; i < set.count; ++i)
        download->AddDownload((out / std::to_string(i)).string(), nginx.Url("/" + set.name + "/" + std::to_string(i)),
                              false, {});
    while (!player.quitRequested()) {
        watch->frameStart = Clock::now();
        player.Run(1);
    }
    cost.wallNs = std::chrono::duration<double, std::nano>(Clock::now() - started).count();
    cost.cpuNs = SelfCpuNs() - cpu;
    cost.allocations = AllocationCount() - allocations;
    cost.longestFrameNs = watch->longestNs;
    // The handlers point to the watch and to the local failure count, so the object goes while
    // both the count and the player still exist.
    engine::SceneObject::DestroyImmediate(object);
    if (failures) std::fprintf(stderr, "%d downloads failed\n", failures);
    return cost;
}

Cost Curl(const halvortest::NginxServer& nginx, const Set& set, const fs::path& out) {
    fs::remove_all(out);
    // curl does not create the folder of an -o path by itself.
    fs::create_directories(out);
    // With --fail an HTTP error gives a non-zero exit status, which the check after the wait
    // reports.
    std::vector<std::string> args = {"curl",     "--parallel",          "--parallel-max", "3",
                                     "--silent", "--no-progress-meter", "--show-error",   "--fail"};
    for (int i = 0; i < set.count; ++i) {
        args.push_back("-o");
        args.push_back((out / std::to_string(i)).string());
        args.push_back(nginx.Url("/" + set.name + "/" + std::to_string(i)));
    }
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must be complete by now: growing it
    // later could move them.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Cost cost;
    const auto started = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot run curl\n");
        return cost;
    }
    int status = 0;
    rusage usage{};
    // Reaps the child and returns the usage of that child alone, so earlier curl runs do not add
    // up.
    wait4(pid, &status, 0, &usage);
    cost.wallNs = std::chrono::duration<double, std::nano>(Clock::now() - started).count();
    cost.cpuNs = CpuNs(usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "curl failed\n");
    return cost;
}

// Median of the runs, per figure.
Cost Median(std::vector<Cost> runs) {
    // Sorts each figure on its own, so the result may combine different runs: 9, 4, 6 becomes 4,
    // 6, 9 and index 1 gives 6. There must be at least one run.
    auto pick = [&](double Cost::*field) {
        std::vector<double> v;
        for (auto& r : runs) v.push_back(r.*field);
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    Cost m;
    m.wallNs = pick(&Cost::wallNs);
    m.cpuNs = pick(&Cost::cpuNs);
    m.longestFrameNs = pick(&Cost::longestFrameNs);
    m.allocations = runs[0].allocations;
    return m;
}

} // namespace

// Arguments name the sets to run ("small", "large"); none runs both.
int main(int argc, char** argv) {
    engine::Log::SetEcho(false);
    const fs::path root = fs::temp_directory_path() / ("halvor-bench-download-" + std::to_string(::getpid()));
    fs::remove_all(root);
    std::vector<Set> sets;
    for (const Set& set : {Set{"small", 200, 64 * 1024}, Set{"large", 3, 50u * 1024 * 1024}})
        if (argc < 2 || std::find(argv + 1, argv + argc, set.name) != argv + argc) sets.push_back(set);
    for (const Set& set : sets) MakeFiles(root / "www", set);
    halvor::bench::Table table;
    {
        halvortest::NginxServer nginx(root / "www");
        constexpr int Runs = 3;
        for (const Set& set : sets) {
            std::vector<Cost> ours, curl;
            for (int i = 0; i < Runs; ++i) {
                curl.push_back(Curl(nginx, set, root / "curl-out"));
                ours.push_back(Ours(nginx, set, root / "ours-out"));
            }
            const Cost o = Median(ours), c = Median(curl);
            // The shifts turn bytes into whole units: 52428800 >> 20 gives "3 files of 50 MiB" and
            // 65536 >> 10 gives "200 files of 64 KiB".
            const std::string what = std::to_string(set.count) + " files of " +
                                     (set.size >= 1024 * 1024 ? std::to_string(set.size >> 20) + " MiB"
                                                              : std::to_string(set.size >> 10) + " KiB");
            // Allocations are per file, while the times in the rows are for the whole set.
            const double allocsPerFile = static_cast<double>(o.allocations) / set.count;
            table.Add({"download " + what + ": wall vs curl -Z", o.wallNs, c.wallNs, halvor::bench::Goal::AtMost(1.2),
                       allocsPerFile});
            table.Add({"download " + what + ": CPU vs curl -Z", o.cpuNs, c.cpuNs, halvor::bench::Goal::AtMost(1.5),
                       allocsPerFile});
            // The baseline here is a fixed frame budget of 1e9 / 60, about 16.7 million ns, not a
            // curl figure; a median longest frame of 12 ms gives a ratio of 0.72.
            if (set.size >= 1024 * 1024)
                table.Add({"download " + what + ": longest frame vs a 60 Hz frame", o.longestFrameNs, 1e9 / 60,
                           halvor::bench::Goal::AtMost(1.0)});
        }
    }
    engine::HttpRequest::Shutdown();
    fs::remove_all(root);
    table.Print();
    return 0;
}
