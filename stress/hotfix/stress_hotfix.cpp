// Kill trials of the hot update. The update runs in a child process (this program with --child) that
// stops at a chosen notice or step, is released, and is killed with SIGKILL a few microseconds or
// milliseconds later: during the downloads, between moves, around the two version files, during the
// clean-up. The child then runs again unharmed; its content must be byte-identical to the server's,
// with the server's version and index. Prints each trial and how many converged.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"

#include "ContentPublisher.h"
#include "ContentServer.h"
#include "app/EventManager.h"
#include "app/Events.h"
#include "engine/scene/Log.h"
#include "engine/io/PackagedFiles.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/ThreadPool.h"
#include "framework/DownloadComponent.h"
#include "hotupdate/index/EncryptUtils.h"
#include "hotupdate/HotfixDownloadBinding.h"
#include "hotupdate/Hotfixer.h"

namespace {

namespace fs = std::filesystem;
using halvor::Hotfixer;
using Clock = std::chrono::steady_clock;

// ---- The child: one update, printing every notice and step on its own line ----

int RunChild(const std::string& dir, const std::string& url, const std::string& pauseAt, int occurrence) {
    engine::Log::SetEcho(false);
    std::atomic<int> seen{0};
    // Each line is flushed at once, because the parent waits on these lines through a pipe. The
    // counter rises only for lines that start with pauseAt, and the test is for equality, so a run
    // pauses at most once. With "update 3" and occurrence 4, the fourth such line stops the run.
    // The read then blocks the emitting thread until the parent sends one byte; if the pipe closes
    // instead, the process exits with 9.
    auto emit = [&](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        if (!pauseAt.empty() && line.rfind(pauseAt, 0) == 0 && ++seen == occurrence) {
            std::printf("PAUSED\n");
            std::fflush(stdout);
            char go;
            if (::read(0, &go, 1) != 1) ::_exit(9);
        }
    };
    // Step names reach the parent through the log. The prefix is 28 characters long, five times
    // "_step" plus " : ", so cutting it off leaves a bare name such as "SaveNewVersion", which a
    // trial can give as its pauseAt. Both numbers must change together with the log text.
    engine::Log::AddListener([&](engine::LogLevel, const std::string& text) {
        if (text.rfind("_step_step_step_step_step : ", 0) == 0) emit(text.substr(28));
    });
    // The manual clock advances only through player.Step in the loop below.
    engine::Player player(engine::ClockKind::Manual);
    auto* object = engine::SceneObject::Create("GameFramework");
    auto* download = object->AddComponent<halvor::OrinFramework::DownloadComponent>();
    // The paths are joined differently: url must already end in a slash, while dir must not.
    auto fix = Hotfixer::Create(url + "version.txt", url + "files.txt", dir + "/version.txt", dir + "/files.txt",
                                halvor::DownloadsThrough(*download));
    // Zero means still running and keeps the loop going.
    std::atomic<int> result{0}; // 1 done, 2 failed
    std::atomic<bool> needUpdate{false};
    // The handler only raises a flag, and the loop calls StartUpdate, so the update never starts
    // from inside the check's own notice. NoUpdate counts as success, which is how a restart ends
    // when the killed run had already finished its work.
    fix->OnCheck.Add(Hotfixer::CheckNotice::Handler([&](Hotfixer::CheckState s, std::int64_t, std::int32_t) {
        emit("check " + std::to_string(static_cast<int>(s)));
        if (s == Hotfixer::CheckState::NeedUpdate)
            needUpdate = true;
        else
            result = s == Hotfixer::CheckState::NoUpdate ? 1 : 2;
    }));
    // The state comes first and the finished count second, so the prefix "update 3" matches that
    // state whatever the count is.
    fix->OnUpdate.Add(Hotfixer::UpdateNotice::Handler(
        [&](Hotfixer::UpdateState s, float, std::int64_t, std::int64_t, std::int32_t done, std::int32_t) {
            emit("update " + std::to_string(static_cast<int>(s)) + " " + std::to_string(done));
        }));
    fix->OnMove.Add(Hotfixer::MoveNotice::Handler(
        [&](Hotfixer::MoveEventArg a, float) { emit("move " + std::to_string(static_cast<int>(a))); }));
    fix->HotfixCompleted.Add(Hotfixer::CompletedNotice::Handler([&](Hotfixer::CompletedEventArg a) {
        emit("completed " + std::to_string(static_cast<int>(a)));
        result = a == Hotfixer::CompletedEventArg::Success ? 1 : 2;
    }));
    // Without this listener, a download that is given up would be noticed only through a completed
    // notice or the 60-second limit.
    halvor::EventHandler gaveUp([&](halvor::EventArg) { result = 2; });
    halvor::EventManager::Shared().AddListener(halvor::Events::DownloadFailByThreeTimes, gaveUp);

    fix->CheckUpdate();
    auto last = Clock::now();
    const auto until = last + std::chrono::seconds(60);
    while (result == 0 && Clock::now() < until) {
        // The exchange clears the flag as it reads it, so one NeedUpdate notice starts one update.
        if (needUpdate.exchange(false)) fix->StartUpdate(dir + "/tmp/", dir + "/", url);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        auto now = Clock::now();
        // Real time drives the manual clock, capped at a quarter of a second per step. After a
        // two-second stall the player advances by 0.25, not by 2.
        player.Step(std::min(std::chrono::duration<double>(now - last).count(), 0.25));
        halvor::EventManager::Shared().Update(100);
        last = now;
    }
    engine::ThreadPool::Shutdown();
    // Running out of time leaves result at 0, which is reported as 2 just like a failure.
    return result == 1 ? 0 : 2;
}

// ---- The parent ----

std::string Bytes(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    // A fixed generator, so the same seed and size give the same bytes in every run. Unsigned
    // arithmetic wraps without error, and each byte comes from bits 16 to 23 of the state. Seed 1
    // becomes 1103527590, which shifted right by 16 is 16838, so the first byte is 0xC6.
    for (char& b : bytes) b = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    return bytes;
}

// Replaces the whole file. The stream is a temporary that closes at the end of its statement, so
// the bytes are handed over before Write returns.
void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

using Files = std::vector<std::pair<std::string, std::string>>;

// One line per file: name, MD5 in hex and size, as in "asset/gone.content|<md5>|1000". The order
// of the list matters, since the result is later compared as one text with the file on the device.
std::string IndexOf(const Files& files) {
    std::string index;
    for (auto& [name, content] : files)
        index += name + "|" + halvor::EncryptUtils::HashToMD5Hex(content) + "|" + std::to_string(content.size()) + "\n";
    return index;
}

// pauseAt is the start of an output line and occurrence counts from 1. The delay runs from the
// release, not from the moment the line was printed. phase is only printed.
struct Trial {
    std::string phase, pauseAt;
    int occurrence;
    int delayMicros;
};

// The parent's ends of the two pipes: out reads the child's output and in feeds its input. Finish
// closes both.
struct Child {
    pid_t pid = -1;
    FILE* out = nullptr;
    int in = -1;
};

// Starts this same program again with --child. A null trial leaves out the pause options, so that
// run goes through to its end.
Child Spawn(const std::string& dir, const std::string& url, const Trial* trial) {
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) throw std::runtime_error("pipe");
    Child child;
    child.pid = ::fork();
    // The far pipe ends are closed here so that the child holds no write end of its own input;
    // otherwise its read could never see the pipe close.
    if (child.pid == 0) {
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        ::close(toChild[1]);
        ::close(fromChild[0]);
        std::vector<std::string> args = {"stress_hotfix", "--child", dir, "--url", url};
        if (trial)
            args.insert(args.end(), {"--pause-at", trial->pauseAt, "--occurrence", std::to_string(trial->occurrence)});
        // The pointers lead into the strings of args, which must stay unchanged until execv. The
        // list has to end with a null.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv("/proc/self/exe", argv.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    // The parent has just closed its copy of the output's write end, so reading from out ends when
    // the child does.
    child.in = toChild[1];
    child.out = ::fdopen(fromChild[0], "r");
    return child;
}

// Waits before it closes the pipes, so the child must already be killed or its output read to the
// end; a child blocked on a full pipe would never exit. Returns the exit code, or the negated
// signal number: -9 after SIGKILL.
int Finish(Child& child) {
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    std::fclose(child.out);
    ::close(child.in);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Runs the child to its pause, releases it and kills it after the trial's delay. False when the child
// ended before reaching the pause.
bool KillAt(const std::string& dir, const std::string& url, const Trial& trial) {
    Child child = Spawn(dir, url, &trial);
    char line[512];
    bool paused = false;
    while (std::fgets(line, sizeof line, child.out)) {
        // fgets keeps the line break, so it is part of the comparison.
        if (std::string(line) == "PAUSED\n") {
            paused = true;
            break;
        }
    }
    if (paused) {
        // Any byte will do, since the child checks only that one arrived.
        char go = 1;
        if (::write(child.in, &go, 1) != 1) return false;
        if (trial.delayMicros > 0) std::this_thread::sleep_for(std::chrono::microseconds(trial.delayMicros));
        ::kill(child.pid, SIGKILL);
    }
    // Reaping the child here means it can no longer change the folder when the caller looks at
    // what the kill left.
    Finish(child);
    return paused;
}

int RunAgain(const std::string& dir, const std::string& url) {
    Child child = Spawn(dir, url, nullptr);
    char line[512];
    // The lines are thrown away, but they must be read, or the child could block on a full pipe.
    while (std::fgets(line, sizeof line, child.out)) {
    }
    return Finish(child);
}

std::string Read(const fs::path& path) { return engine::ReadFileText(path.string()).value_or("<missing>"); }

// What the kill left: which of the two version files had changed.
std::string StateOf(const fs::path& dir, const std::string& newIndex) {
    // Only an exact match counts as new. A missing or half-written file is therefore reported as
    // old.
    bool index = Read(dir / "files.txt") == newIndex, version = Read(dir / "version.txt") == "2";
    if (index && version) return "index and version new";
    if (index) return "index new, version old";
    return version ? "version new, index old" : "index and version old";
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Kill trials of the hot update"};
    bool shortRun = false;
    std::string childDir, childUrl, pauseAt;
    int occurrence = 1;
    app.add_flag("--short", shortRun, "Five trials, one in each phase (the test suite's run)");
    app.add_option("--child", childDir, "Run one update in this folder (internal)");
    app.add_option("--url", childUrl, "Content root address (internal)");
    app.add_option("--pause-at", pauseAt, "Stop at the n-th line starting with this (internal)");
    app.add_option("--occurrence", occurrence, "Which occurrence (internal)");
    CLI11_PARSE(app, argc, argv);
    // Child mode must return here, before the trials are set up, or every child would start trials
    // of its own.
    if (!childDir.empty()) return RunChild(childDir, childUrl, pauseAt, occurrence);

    // The process id keeps runs going on at the same time in separate folders.
    const fs::path root = fs::temp_directory_path() / ("halvor-stress-hotfix-" + std::to_string(::getpid()));
    fs::remove_all(root);
    // Version 1 on the device; version 2 replaces one file, drops one and adds thirty.
    Files old = {{"asset/keep.content", Bytes(64 * 1024, 1)},
                 {"asset/ui.content", Bytes(64 * 1024, 2)},
                 {"asset/gone.content", Bytes(1000, 3)}};
    // The first file is shared with the old version, so an update has something to leave alone. Of
    // the 33 files in the new index, 32 differ from the device: the replaced one, the thirty small
    // ones and the large one.
    Files next = {old[0], {"asset/ui.content", Bytes(64 * 1024, 4)}};
    for (int i = 0; i < 30; ++i) next.push_back({"asset/f" + std::to_string(i) + ".content", Bytes(64 * 1024, 10 + i)});
    next.push_back({"lua/lua_main.content", Bytes(1024 * 1024, 99)});
    const fs::path out = root / "out", serverDir = root / "server";
    for (auto& [name, content] : next) Write(out / name, content);
    Write(out / "files.txt", IndexOf(next));
    Write(out / "version.txt", "2");
    // Publishing comes after the index and the version file are written, because it works from the
    // finished folder.
    halvor::content::PublishContent(out, serverDir);

    halvor::ContentServer::Options options;
    options.contentDir = serverDir.string();
    options.faults.slowMillis = 1; // downloads take a moment, so kills land inside them
    halvor::ContentServer server(options);
    server.Start();
    const std::string url = server.RootUrl(), newIndex = IndexOf(next);

    // The fourth row pauses at the 15th line starting with "update 3", releases the child and
    // kills it 1000 microseconds later. The short run picks rows by position, so adding or moving
    // a row means checking those numbers too.
    std::vector<Trial> trials = {{"downloads", "update 3", 1, 2000},
                                 {"downloads", "update 3", 4, 0},
                                 {"downloads", "update 3", 9, 5000},
                                 {"downloads", "update 3", 15, 1000},
                                 {"downloads", "update 3", 25, 0},
                                 {"downloads", "DownloadFiles", 1, 20000},
                                 {"moves", "move 1", 1, 0},
                                 {"moves", "move 2", 1, 0},
                                 {"moves", "move 2", 8, 0},
                                 {"moves", "move 2", 16, 50},
                                 {"moves", "move 2", 31, 0},
                                 {"moves", "move 3", 1, 0},
                                 {"version files", "SaveNewVersion", 1, 0},
                                 {"version files", "SaveNewVersion", 1, 60},
                                 {"version files", "SaveNewVersion", 1, 150},
                                 {"version files", "SaveNewVersion", 1, 400},
                                 {"clean-up", "CleanUp", 1, 0},
                                 {"clean-up", "CleanUp", 1, 100},
                                 {"clean-up", "CleanUp", 1, 300},
                                 {"clean-up", "completed 1", 1, 0}};
    // The chosen rows are copied into the new list before the old one is replaced, so reading from
    // trials here is fine.
    if (shortRun) trials = {trials[2], trials[8], trials[13], trials[17], trials[19]};

    int converged = 0, reached = 0;
    for (std::size_t i = 0; i < trials.size(); ++i) {
        const Trial& t = trials[i];
        // Each trial gets a fresh folder holding version 1, so nothing left by an earlier kill can
        // help or hinder it.
        const fs::path dir = root / ("trial-" + std::to_string(i));
        for (auto& [name, content] : old) Write(dir / name, content);
        Write(dir / "files.txt", IndexOf(old));
        Write(dir / "version.txt", "1");

        bool paused = KillAt(dir.string(), url, t);
        reached += paused;
        // Must be read before the restart, which rewrites both files.
        std::string after = StateOf(dir, newIndex);
        int rc = RunAgain(dir.string(), url);
        // A clean exit alone is not enough: the index, the version and each file of the new
        // version must match byte for byte. The dropped file is not in that list, so its presence
        // does not fail a trial.
        bool same = rc == 0 && Read(dir / "files.txt") == newIndex && Read(dir / "version.txt") == "2";
        for (auto& [name, content] : next) same = same && Read(dir / name) == content;
        converged += same;
        std::printf("trial %2zu %-13s kill at %-15s #%-2d +%5d us: %s; %s; after restart %s%s\n", i + 1,
                    t.phase.c_str(), t.pauseAt.c_str(), t.occurrence, t.delayMicros,
                    paused ? "killed" : "ended before the kill", after.c_str(), same ? "converged" : "NOT converged",
                    fs::exists(dir / "asset/gone.content") ? " (the dropped file stays, unlisted)" : "");
    }
    std::printf("%d of %zu kill trials converged (%d killed at their moment)\n", converged, trials.size(), reached);
    fs::remove_all(root);
    // Only convergence decides the exit code; a trial whose child ended before its pause still
    // counts if the content is right.
    return converged == static_cast<int>(trials.size()) ? 0 : 1;
}
