// Kill trials of the whole client. On a fresh device the real executable starts an update from the
// dev server and is killed with SIGKILL at one of twenty moments (from its first log line, through
// the address request, the check, the downloads, the moves, the saving of the version files and the
// clean-up, to the game's Main), then started again until its Main runs. Every trial must end with
// the device holding exactly the server's content and version, and no run may start the scripts
// while the device's content is a mix of two versions. Prints each trial and the counts.
#include "app/CommandLine.h"

#include <cstdio>

#include "common/ShellWorld.h"

namespace {

struct Moment {
    const char* line; // a log line starting so
    int delayMicros;  // then this long before the kill
};

const Moment Moments[] = {
    {"[info] AppCom", 0},
    {"[info] GetHotfixUrl-->1", 0},
    {"[info] _step_step_step_step_step : LoadRemoteVersion", 0},
    {"[info] _step_step_step_step_step : LoadRemoteManifest", 0},
    {"[info] _step_step_step_step_step : CompareManifest", 0},
    {"[info] _step_step_step_step_step : DownloadFiles", 0},
    {"[info] _step_step_step_step_step : DownloadFiles", 20000},
    {"[info] _step_step_step_step_step : DownloadFiles", 60000},
    {"[info] _step_step_step_step_step : DownloadFiles", 120000},
    {"[info] _step_step_step_step_step : DownloadFiles", 200000},
    {"[info] _step_step_step_step_step : DownloadFiles", 300000},
    {"[info] _step_step_step_step_step : DownloadFiles", 450000},
    {"[info] _step_step_step_step_step : MoveFiles", 0},
    {"[info] _step_step_step_step_step : MoveFiles", 300},
    {"[info] _step_step_step_step_step : MoveFiles", 1500},
    {"[info] _step_step_step_step_step : SaveNewVersion", 0},
    {"[info] _step_step_step_step_step : SaveNewVersion", 500},
    {"[info] _step_step_step_step_step : CleanUp", 0},
    {"[info] _step_step_step_step_step : CleanUp", 1000},
    {"[info] Main: sample game starting", 0},
};

std::string ReadLog(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool HasLine(const std::string& log, const char* start) {
    return log.rfind(start, 0) == 0 || log.find(std::string("\n") + start) != std::string::npos;
}

// A run that reached Main must have found one whole version, the one its scripts belong to.
bool MixedAtMain(const ShellWorld& world, const std::string& log, std::string& why) {
    auto main = ShellWorld::MainOf(log);
    if (!main) return false;
    why = world.Inconsistency();
    if (main->release != main->version || world.LocalVersion() != std::to_string(main->version))
        why += " release " + std::to_string(main->release) + " on version " + world.LocalVersion();
    return !why.empty();
}

// What a killed run left on the device: its version, the files in the local root, the downloads.
std::string Left(const ShellWorld& world) {
    int files = 0, partial = 0;
    const auto root = world.LocalRoot();
    if (std::filesystem::exists(root))
        for (auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            const bool downloading = entry.path().parent_path().filename() == "tmp";
            (downloading ? partial : files)++;
        }
    return "version " + world.LocalVersion() + ", " + std::to_string(files) + " local files, " +
           std::to_string(partial) + " in tmp";
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Kill trials of the client's update"};
    bool shortRun = false;
    app.add_flag("--short", shortRun, "five trials, one in each phase (the test suite's run)");
    CLI11_PARSE(app, argc, argv);

    std::vector<int> picked;
    for (int i = 0; i < static_cast<int>(std::size(Moments)); ++i)
        if (!shortRun || i == 2 || i == 8 || i == 13 || i == 16 || i == 18) picked.push_back(i);

    ShellWorld world("kill");
    halvor::ContentServer::Faults slow;
    slow.slowMillis = 2; // the downloads take about half a second, so the kills spread over them
    int converged = 0, mixed = 0, restarts = 0;
    for (int index : picked) {
        const Moment& moment = Moments[index];
        world.FreshDevice();
        world.server->SetFaults(slow);
        ShellWorld::Client client = world.Spawn(600, "kill.log");
        bool killed = false;
        const auto until = ShellWorld::Clock::now() + std::chrono::seconds(20);
        while (ShellWorld::Clock::now() < until && ::waitpid(client.pid, nullptr, WNOHANG) == 0) {
            if (HasLine(ReadLog(client.log), moment.line)) {
                std::this_thread::sleep_for(std::chrono::microseconds(moment.delayMicros));
                ::kill(client.pid, SIGKILL);
                killed = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!killed) ::kill(client.pid, SIGKILL);
        ShellWorld::Wait(client);
        std::string why;
        const std::string killedLog = ReadLog(client.log);
        const std::string left = Left(world);
        bool sawMix = MixedAtMain(world, killedLog, why);

        world.server->SetFaults({});
        int runs = 0;
        bool done = false;
        while (!done && runs < 3) {
            ++runs;
            const std::string log = world.Run(150, "restart.log");
            sawMix = sawMix || MixedAtMain(world, log, why);
            done = ShellWorld::MainOf(log).has_value() && world.DifferenceFromServer().empty();
        }
        restarts += runs;
        converged += done;
        mixed += sawMix;
        std::printf("trial %2d: kill %s at \"%s\" +%d us (left %s), %d restart%s: %s%s%s\n", index + 1,
                    killed ? "sent" : "missed", moment.line + 7, moment.delayMicros, left.c_str(), runs,
                    runs == 1 ? "" : "s",
                    done ? "the server's content" : ("differs:" + world.DifferenceFromServer()).c_str(),
                    sawMix ? ", scripts started on mixed content:" : "", sawMix ? why.c_str() : "");
        std::fflush(stdout);
    }
    std::printf("kill trials: %d of %zu converged to the server's content and version; %d started scripts on mixed "
                "content; %d restarts\n",
                converged, picked.size(), mixed, restarts);
    return converged == static_cast<int>(picked.size()) && mixed == 0 ? 0 : 1;
}
