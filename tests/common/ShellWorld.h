// The whole start-up with the real client: the sample content built as version 1 into an
// application package and as version 2 (a changed script and text, an added text and data file, a
// removed scene) published with a signature on the dev server's content services (in-process, on a
// loopback port), and the halvor executable run on it as a simulated Android device, its log in a
// file. Checks whether the device's content is one whole version.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ContentBuilder.h"
#include "ContentPublisher.h"
#include "KeyFile.h"
#include "ContentServer.h"
#include "ScriptBundleCommand.h"
#include "engine/io/PackagedFiles.h"
#include "hotupdate/index/EncryptUtils.h"

class ShellWorld {
public:
    using Clock = std::chrono::steady_clock;

    explicit ShellWorld(const std::string& name) {
        root_ = std::filesystem::temp_directory_path() / ("halvor-world-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        const auto sample = std::filesystem::path(HALVOR_SOURCE_DIR) / "content" / "sample";
        Build(sample, Package(), 1);
        const auto v2 = root_ / "v2src";
        std::filesystem::copy(sample, v2, std::filesystem::copy_options::recursive);
        const auto main = v2 / "Codes" / "LuaScripts" / "Main.lua";
        Write(main, std::regex_replace(Read(main), std::regex("local ContentRelease = 1"), "local ContentRelease = 2"));
        Write(v2 / "Base" / "Text" / "Tips.txt", Read(v2 / "Base" / "Text" / "Tips.txt") + "版本2\n");
        Write(v2 / "Base" / "Text" / "News.txt", "版本2的新闻\n");
        std::string data(1 << 20, '\0');
        unsigned seed = 7;
        for (char& b : data) b = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
        Write(v2 / "Base" / "Data" / "WorldMap.bytes", data);
        std::filesystem::remove(v2 / "Morva" / "Scenes" / "Town.scene");
        Build(v2, root_ / "v2", 2);
        const std::string publicKey = halvor::content::WriteKeyPair(root_ / "publisher.key");
        halvor::content::PublishContent(root_ / "v2", root_ / "server", root_ / "publisher.key");

        halvor::ContentServer::Options options;
        options.contentDir = (root_ / "server").string();
        server = std::make_unique<halvor::ContentServer>(options);
        server->Start();
        const std::string url = server->RootUrl().substr(0, server->RootUrl().size() - 1);
        Write(root_ / "halvor.toml", "[server]\ngame_server_url = \"" + url + "\"\n[analytics]\nstep_report_host = \"" +
                                         url + "\"\nstatistics_host = \"" + url +
                                         "\"\n[hotupdate]\nindex_public_key = \"" + publicKey + "\"\n");
        UseChannel(3000, url);
    }
    ~ShellWorld() {
        server.reset();
        std::filesystem::remove_all(root_);
    }

    // The simulated device's host application: its channel and the game server it names.
    void UseChannel(int channel, const std::string& url = {}) {
        if (!url.empty()) url_ = url;
        channel_ = channel;
        std::string host = Read(std::filesystem::path(HALVOR_SOURCE_DIR) / "tools" / "fakehost" / "android.toml");
        host = std::regex_replace(host, std::regex("getGameServerURL = .*"), "getGameServerURL = \"" + url_ + "\"");
        host = std::regex_replace(host, std::regex("getChannel = .*"), "getChannel = " + std::to_string(channel));
        Write(root_ / "host.toml", host + hostExtra_);
    }
    // More of the host's file (for example its [[network]] changes), kept for later channels.
    void ExtendHost(const std::string& toml) {
        hostExtra_ = toml;
        UseChannel(channel_);
    }

    // A running client; its log grows in `log`, its standard output in `out`.
    struct Client {
        pid_t pid = -1;
        std::filesystem::path log, out;
    };
    Client Spawn(int frames, const std::string& logName, const std::vector<std::string>& extraArgs = {}) {
        Client client;
        client.log = root_ / logName;
        client.out = root_ / (logName + ".out");
        std::filesystem::remove(client.log); // nobody reads an earlier run's log as this one's
        std::vector<std::string> args = {HALVOR_BINARY_DIR "/bin/halvor",
                                         "--config",
                                         (root_ / "halvor.toml").string(),
                                         "--platform",
                                         "android",
                                         "--fake-host",
                                         (root_ / "host.toml").string(),
                                         "--data-dir",
                                         (root_ / "app").string(),
                                         "--persistent-dir",
                                         Data().string(),
                                         "--package-dir",
                                         Package().string(),
                                         "--frames",
                                         std::to_string(frames)};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        client.pid = ::fork();
        if (client.pid == 0) {
            int log = ::open(client.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int out = ::open(client.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(log, 2);
            ::dup2(out, 1);
            ::unsetenv("HALVOR_DEMO_GAME_PORT");
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        return client;
    }
    // Waits for the client's end (killing it after `limit`); its exit code, or minus the signal.
    static int Wait(const Client& client, std::chrono::seconds limit = std::chrono::seconds(30)) {
        const auto until = Clock::now() + limit;
        int status = 0;
        while (::waitpid(client.pid, &status, WNOHANG) == 0) {
            if (Clock::now() > until) {
                ::kill(client.pid, SIGKILL);
                ::waitpid(client.pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    // A whole run; its log.
    std::string Run(int frames, const std::string& logName, const std::vector<std::string>& extraArgs = {}) {
        Client client = Spawn(frames, logName, extraArgs);
        Wait(client);
        return Read(client.log);
    }

    // The content release and version the game's Main reported in a log, if it ran.
    struct MainRun {
        int release, version;
    };
    static std::optional<MainRun> MainOf(const std::string& log) {
        std::smatch m;
        if (!std::regex_search(
                log, m, std::regex("Main: sample game starting.* content release (\\d+) content version (\\d+)")))
            return std::nullopt;
        return MainRun{std::stoi(m[1]), std::stoi(m[2])};
    }

    // The device's local content root: the one folder of the persistent folder.
    std::filesystem::path LocalRoot() const {
        if (std::filesystem::exists(Data()))
            for (auto& entry : std::filesystem::directory_iterator(Data()))
                if (entry.is_directory()) return entry.path();
        return Data() / "missing";
    }
    std::string LocalVersion() const { return ReadOr(LocalRoot() / "version.txt", "<none>"); }
    // Empty when every file of the device's index reads (local root first, then the package) with its
    // digest, and nothing in the local root is outside the index; otherwise what is wrong.
    std::string Inconsistency() const {
        const auto local = LocalRoot();
        const std::string index = ReadOr(local / "files.txt", "");
        if (index.empty()) return "no local index";
        std::istringstream lines(index);
        std::string line, wrong;
        std::vector<std::string> names;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            const auto a = line.find('|'), b = line.find('|', a + 1);
            const std::string name = line.substr(0, a), md5 = line.substr(a + 1, b - a - 1);
            names.push_back(name);
            const auto path = std::filesystem::exists(local / name) ? local / name : Package() / name;
            if (halvor::EncryptUtils::HashToMD5Hex(ReadOr(path, "")) != md5) wrong += " " + name;
        }
        for (auto& entry : std::filesystem::recursive_directory_iterator(local)) {
            if (!entry.is_regular_file()) continue;
            const std::string rel = std::filesystem::relative(entry.path(), local).generic_string();
            if (rel == "version.txt" || rel == "files.txt") continue;
            if (rel.rfind("OpenWorldPath/", 0) == 0) continue; // the game's own fog saves, not content
            if (std::find(names.begin(), names.end(), rel) == names.end()) wrong += " extra:" + rel;
        }
        return wrong;
    }
    // The device holds exactly what the server publishes.
    std::string DifferenceFromServer() const {
        std::string wrong = Inconsistency();
        if (LocalVersion() != "2") wrong += " version:" + LocalVersion();
        if (ReadOr(LocalRoot() / "files.txt", "") != ReadOr(root_ / "server" / "files.txt", "-")) wrong += " index";
        return wrong;
    }
    // Content requests of the tree (no pages, no version or index texts), so far.
    int FilesServed() const {
        int n = 0;
        for (auto& r : server->Requests()) n += r.rfind("/asset/", 0) == 0 || r.rfind("/lua/", 0) == 0;
        return n;
    }
    int Requests() const { return static_cast<int>(server->Requests().size()); }
    void FreshDevice() { std::filesystem::remove_all(Data()); }
    static std::string Read(const std::filesystem::path& path) { return ReadOr(path, ""); }
    // The device's persistent folder.
    std::filesystem::path Data() const { return root_ / "data"; }

    std::unique_ptr<halvor::ContentServer> server;

private:
    // As `halvor-content build` does: the assets, then the script bundles.
    static void Build(const std::filesystem::path& src, const std::filesystem::path& out, int version) {
        halvor::content::BuildContent(src, out, version);
        halvor::content::BuildScriptBundles(src, out);
    }
    std::filesystem::path Package() const { return root_ / "app" / "StreamingAssets"; }
    static std::string ReadOr(const std::filesystem::path& path, const std::string& otherwise) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return otherwise;
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    std::filesystem::path root_;
    std::string url_;
    int channel_ = 0;
    std::string hostExtra_;
};
