// The halvor client executable: flags over the settings file, then the shell, or a script in the
// shell's frames (--run-script); both boot through ShellBoot.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "engine/HostBridge.h"
#include "main/FakeHostFile.h"
#include "main/ShellBoot.h"
#include "main/ShellServices.h"
#include "script/LuaApiFile.h"
#include "script/ScriptRunner.h"

int main(int argc, char** argv) {
    CLI::App cli{"Halvor: the native shell of the game client"};
    std::string configFile;
    std::int64_t frames = 0;
    std::string dataDir, packageDir, persistentDir, platform;
    cli.add_option("--config", configFile, "settings file (default: halvor.toml when present)");
    cli.add_option("--data-dir", dataDir, "the application's data folder");
    cli.add_option("--persistent-dir", persistentDir, "the writable persistent folder");
    cli.add_option("--package-dir", packageDir, "the packaged content (streaming assets) folder");
    cli.add_option("--platform", platform,
                   "simulated platform: linux, windows, windows-editor, osx-editor, linux-editor, android, ios");
    cli.add_option("--frames", frames, "stop after N frames (0: run until quit)");
    std::string runScript;
    std::vector<std::string> scriptArgs;
    cli.add_option("--run-script", runScript, "run a Lua FILE with the shell's bindings instead of the game");
    cli.add_option("args", scriptArgs, "arguments for the --run-script file (after --)");
    std::string luaApi;
    cli.add_option("--lua-api", luaApi, "write the scripts' API as Lua annotations to FILE and exit");
    std::string fakeHost;
    cli.add_option("--fake-host", fakeHost, "a simulated Android host read from a TOML FILE (with --platform android)");
    bool progress = false;
    cli.add_flag("--progress", progress, "draw the update's progress as one line on the standard output");
    CLI11_PARSE(cli, argc, argv);

    try {
        std::string config = configFile;
        if (config.empty() && std::filesystem::exists("halvor.toml")) config = "halvor.toml";
        if (!config.empty()) halvor::Settings::LoadFile(config);
        if (!fakeHost.empty()) engine::HostBridge::Install(halvor::LoadFakeHost(fakeHost));
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    auto& settings = halvor::Settings::Current();
    if (!dataDir.empty()) settings.dataDir = dataDir;
    if (!persistentDir.empty()) settings.persistentDir = persistentDir;
    if (!packageDir.empty()) settings.packageDir = packageDir;
    if (!platform.empty()) settings.platform = platform;
    // Both modes see the whole shell, AppMgr included, and boot the same way.
    halvor::RegisterShellServices(progress);
    if (!luaApi.empty()) return halvor::WriteLuaApiFile(luaApi) ? 0 : 1;
    const bool runMode = !runScript.empty();
    using Mode = halvor::AppBehaviour::Mode;
    auto boot = halvor::ShellBoot::Start(runMode ? Mode::ScriptRun : Mode::Shell);
    if (!boot) return 2;
    if (runMode) return halvor::RunScriptFile(boot->player(), runScript, scriptArgs, frames);
    boot->player().Run(frames); // until a quit, Ctrl-C or the frame limit
    return 0;
}
