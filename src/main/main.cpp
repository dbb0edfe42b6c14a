// The halvor client executable: flags over the settings file, then the shell, or a script in the
// shell's frames (--run-script); both boot through ShellBoot.
#include "app/CommandLine.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "engine/platform/Application.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Log.h"
#include "main/FakeHostFile.h"
#include "main/MemoryReport.h"
#include "main/ShellBoot.h"
#include "main/ShellScreen.h"
#include "main/ShellServices.h"
#include "script/LuaApiFile.h"
#include "script/ScriptRunner.h"

// The order matters: flags, settings file, flag overrides, services, screen, boot, run, teardown.
// The exit code is 2 for a bad size, settings or boot, 1 when the API file cannot be written, and
// otherwise 0 or the script's status.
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
    std::string network;
    // The member check below lets the result of ReachabilityNamed be dereferenced later without a
    // test, so the two lists of names must stay the same.
    cli.add_option("--network", network, "the device's network: wifi, mobile or none (default wifi)")
        ->check(CLI::IsMember({"wifi", "mobile", "none"}));
    bool progress = false;
    cli.add_flag("--progress", progress, "draw the update's progress as one line on the standard output");
    halvor::ScreenOptions screenOptions;
    std::string screenSize;
    cli.add_option("--screen", screenSize, "screen size WxH in pixels (default 1080x1920)");
    cli.add_option("--screenshot", screenOptions.screenshot, "write the frame at the end of the run to FILE.png");
    std::vector<std::string> every;
    cli.add_option("--screenshot-every", every, "N DIR: write every Nth frame into DIR")->expected(2);
    cli.add_flag("--window", screenOptions.window, "show the screen in a window (default: headless)");
    double memoryEvery = 0;
    cli.add_option("--memory-every", memoryEvery, "log the memory in use every SECONDS (resident, heap, Lua)")
        ->check(CLI::PositiveNumber);
    // On a parse error or --help this macro returns from main with the library's exit code.
    CLI11_PARSE(cli, argc, argv);
    // sscanf counts the numbers it converted: "1080x1920" gives 2, while "1080" gives 1 and is
    // refused. Without the flag the defaults stay.
    if (!screenSize.empty() &&
        std::sscanf(screenSize.c_str(), "%dx%d", &screenOptions.width, &screenOptions.height) != 2) {
        std::cerr << "--screen wants WxH, as 1080x1920\n";
        return 2;
    }
    if (screenOptions.width <= 0 || screenOptions.height <= 0 || screenOptions.width > 8192 ||
        screenOptions.height > 8192) {
        std::cerr << "--screen: sizes from 1 to 8192\n";
        return 2;
    }
    // The option takes exactly two values, so the vector is either empty or a pair. atoi gives 0
    // for text that is no number, which ShellScreen::Frame takes as no periodic screenshots.
    if (every.size() == 2) {
        screenOptions.screenshotEvery = std::atoi(every[0].c_str());
        screenOptions.screenshotDir = every[1];
    }

    try {
        std::string config = configFile;
        // Only the default name is tested for existence, so a missing halvor.toml in the working
        // directory is no error.
        if (config.empty() && std::filesystem::exists("halvor.toml")) config = "halvor.toml";
        if (!config.empty()) halvor::Settings::LoadFile(config);
        if (!network.empty()) engine::Application::SetInternetReachability(*halvor::ReachabilityNamed(network));
        if (!fakeHost.empty()) engine::HostBridge::Install(halvor::LoadFakeHost(fakeHost));
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    auto& settings = halvor::Settings::Current();
    // The flags are applied after the file is loaded, so they win; an empty flag keeps the file's
    // value.
    if (!dataDir.empty()) settings.dataDir = dataDir;
    if (!persistentDir.empty()) settings.persistentDir = persistentDir;
    if (!packageDir.empty()) settings.packageDir = packageDir;
    if (!platform.empty()) settings.platform = platform;
    // Asked for after the overrides, so the warnings are about the values in effect.
    for (const auto& warning : settings.SecurityWarnings()) engine::Log::Warning(warning);
    // Both modes see the whole shell, AppMgr included, and boot the same way.
    halvor::RegisterShellServices();
    // After the registration, so that the bindings are already added, and before the screen and
    // the boot, which this mode does not need.
    if (!luaApi.empty()) return halvor::WriteLuaApiFile(luaApi) ? 0 : 1;
    const bool runMode = !runScript.empty();
    using Mode = halvor::AppBehaviour::Mode;
    // The screen comes first: the start screen is drawn from the first frame on.
    std::unique_ptr<halvor::ShellScreen> screen = halvor::ShellScreen::Create(screenOptions);
    // Without a window the update shows on the terminal too: the screen's line, or the progress line.
    if (!runMode) halvor::ShowUpdateScreen(!progress && (!screen || !screen->windowed()), progress);
    // Declared after the screen, so it is destroyed before it: the player goes while the window
    // still exists.
    auto boot = halvor::ShellBoot::Start(runMode ? Mode::ScriptRun : Mode::Shell);
    if (!boot) return 2;
    std::optional<halvor::MemoryReport> memory;
    if (memoryEvery > 0) memory.emplace(memoryEvery);
    if (screen) boot->player().SetEventSource(screen->events()); // the window's close button ends the run
    // The step captures memory and screen by reference and is installed only when one of them has
    // work. Memory is logged before the frame is drawn.
    if (screen || memory)
        boot->player().SetRenderStep([&] {
            if (memory) memory->Tick();
            if (screen) screen->Frame();
        });
    int status = 0;
    if (runMode)
        status = halvor::RunScriptFile(boot->player(), runScript, scriptArgs, frames);
    else
        boot->player().Run(frames); // until a quit, Ctrl-C or the frame limit
    // Runs after the loop, so the screenshot shows the last frame drawn.
    if (screen) screen->Finish();
    // The step refers to memory, which is declared after boot and so is destroyed before the
    // player; it is taken out here so the player keeps no reference to it.
    boot->player().SetRenderStep({});
    boot->player().SetEventSource(nullptr);
    halvor::EndUpdatePhase(); // its screen's objects go while the player still runs
    return status;
}
