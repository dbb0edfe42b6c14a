#include "ShellRunner.h"

#include <csignal>
#include <filesystem>

#include <atomic>

#include "app/AppBehaviour.h"
#include "app/Settings.h"
#include "assets/AssetServices.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/HttpRequest.h"
#include "engine/Log.h"
#include "engine/PackagedFiles.h"
#include "engine/Physics.h"
#include "engine/Player.h"
#include "engine/Preferences.h"
#include "engine/SceneObject.h"
#include "engine/ThreadPool.h"

namespace halvor {
namespace {

std::atomic<bool> g_interrupted{false};

extern "C" void OnInterrupt(int) { g_interrupted = true; }

// Turns Ctrl-C into an ordinary quit at the next frame.
class InterruptWatcher : public engine::Behaviour {
protected:
    void OnFrame() override {
        if (g_interrupted) engine::Player::Current()->RequestQuit();
    }
};

std::string Absolute(const std::string& path) {
    std::error_code ec;
    auto abs = std::filesystem::absolute(path, ec);
    return ec ? path : abs.lexically_normal().generic_string();
}

} // namespace

int RunShell(const ShellOptions& options) {
    auto& settings = Settings::Current();
    engine::RuntimePlatform platform;
    if (!engine::ParseRuntimePlatform(settings.platform, platform)) {
        engine::Log::Error("unknown platform: " + settings.platform);
        return 2;
    }
    engine::Application::SetPlatform(platform);
    std::string data = Absolute(settings.dataDir), persistent = Absolute(settings.persistentDir),
                package = Absolute(settings.packageDir);
    std::filesystem::create_directories(persistent);
    engine::Application::SetPaths(data, persistent, package);
    engine::PackagedFiles::SetRoot(package);
    engine::Preferences::Open(persistent + "/preferences.db");
    if (!settings.deviceModel.empty()) engine::Device::SetModel(settings.deviceModel);
    engine::Log::Info(std::string("platform ") + engine::RuntimePlatformName(platform) + ", data " + data +
                      ", package " + package);

    RegisterAssetServices();

    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    int status = 0;
    {
        engine::Player player(engine::ClockKind::Real);
        player.LoadScene("Start");
        engine::SceneObject::Create("Interrupts")->AddComponent<InterruptWatcher>();
        engine::Physics::StartDriver();
        // The first scene: the root behaviour starts the shell when it is created.
        engine::SceneObject::Create("AppRoot")->AddComponent<AppBehaviour>();
        player.Run(options.frames);
        player.NotifyQuit();
    }
    engine::HttpRequest::Shutdown();
    engine::ThreadPool::Shutdown();
    engine::Preferences::Close();
    return status;
}

} // namespace halvor
