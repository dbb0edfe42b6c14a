#include "app/EngineSetup.h"

#include <filesystem>

#include "app/Settings.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/io/HttpRequest.h"
#include "engine/scene/Log.h"
#include "engine/io/PackagedFiles.h"
#include "engine/io/Preferences.h"
#include "engine/scene/ThreadPool.h"

namespace halvor {

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    auto abs = std::filesystem::absolute(path, ec);
    // Normalising works on the text alone: "/app/../data" becomes "/data". If no absolute form can
    // be made, the input comes back unchanged.
    return ec ? path : abs.lexically_normal().generic_string();
}

bool ApplySettingsToEngine() {
    const Settings& settings = Settings::Current();
    engine::RuntimePlatform platform;
    // Checked first, so a false return leaves the engine's platform and paths untouched.
    if (!engine::ParseRuntimePlatform(settings.platform, platform)) {
        engine::Log::Error("unknown platform: " + settings.platform);
        return false;
    }
    engine::Application::SetPlatform(platform);
    std::string data = AbsolutePath(settings.dataDir), persistent = AbsolutePath(settings.persistentDir),
                package = AbsolutePath(settings.packageDir);
    std::error_code ec;
    // The folder has to exist before the preference database is opened inside it.
    std::filesystem::create_directories(persistent, ec);
    engine::Application::SetPaths(data, persistent, package);
    engine::PackagedFiles::SetRoot(package);
    engine::Preferences::Open(persistent + "/preferences.db");
    if (!settings.deviceModel.empty()) engine::Device::SetModel(settings.deviceModel);
    engine::Log::Info(std::string("platform ") + engine::RuntimePlatformName(platform) + ", data " + data +
                      ", package " + package);
    return true;
}

void ShutDownEngineServices() {
    // Requests and workers stop before the preference store closes, in case they still use it.
    engine::HttpRequest::Shutdown();
    engine::ThreadPool::Shutdown();
    engine::Preferences::Close();
}

} // namespace halvor
