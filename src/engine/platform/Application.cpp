/*
 * Holds the process-wide settings and hooks behind the static Application calls, and maps platform
 * names to values and back. Setters store paths, platform and callbacks in one AppState; the
 * actions then go to the installed callback, to the current Player or to the log. An action whose
 * hook or player is absent does no more than log or return.
 */
#include "engine/platform/Application.h"

#include <atomic>
#include <map>
#include <mutex>

#include "engine/scene/Delegate.h"
#include "engine/scene/Log.h"
#include "engine/scene/Player.h"

namespace engine {
namespace {

struct AppState {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::string dataPath = ".";
    std::string persistentDataPath = "./persistent";
    std::string streamingAssetsPath = "./StreamingAssets";
    bool runInBackground = false;
    std::function<void(const std::string&)> urlOpener;
    MulticastDelegate<void()> lowMemory;
    std::function<void()> unloader;
};

// Built on first use, so static objects in other source files can call Application during their
// own start-up.
AppState& State() {
    static AppState state;
    return state;
}

// Atomic and kept outside AppState, so one thread can report a network change while another reads
// it without a lock.
std::atomic<NetworkReachability> g_reachability{NetworkReachability::ReachableViaLocalAreaNetwork};

const std::map<std::string, RuntimePlatform>& PlatformNames() {
    static const std::map<std::string, RuntimePlatform> names = {{"linux", RuntimePlatform::LinuxPlayer},
                                                                 {"windows", RuntimePlatform::WindowsPlayer},
                                                                 {"windows-editor", RuntimePlatform::WindowsEditor},
                                                                 {"osx-editor", RuntimePlatform::OSXEditor},
                                                                 {"linux-editor", RuntimePlatform::LinuxEditor},
                                                                 {"android", RuntimePlatform::Android},
                                                                 {"ios", RuntimePlatform::IPhonePlayer}};
    return names;
}

} // namespace

bool ParseRuntimePlatform(const std::string& text, RuntimePlatform& out) {
    auto it = PlatformNames().find(text);
    // On an unknown name `out` keeps its earlier value, so a caller can preset a default.
    if (it == PlatformNames().end()) return false;
    out = it->second;
    return true;
}

const char* RuntimePlatformName(RuntimePlatform platform) {
    // Searches by value, in name order; the returned pointer stays valid because the map is static
    // and does not change.
    for (auto& [name, value] : PlatformNames())
        if (value == platform) return name.c_str();
    return "unknown";
}

RuntimePlatform Application::platform() { return State().platform; }
void Application::SetPlatform(RuntimePlatform platform) { State().platform = platform; }
bool Application::isMobilePlatform() {
    return State().platform == RuntimePlatform::Android || State().platform == RuntimePlatform::IPhonePlayer;
}
bool Application::isEditor() {
    auto p = State().platform;
    return p == RuntimePlatform::WindowsEditor || p == RuntimePlatform::OSXEditor || p == RuntimePlatform::LinuxEditor;
}

const std::string& Application::dataPath() { return State().dataPath; }
const std::string& Application::persistentDataPath() { return State().persistentDataPath; }
const std::string& Application::streamingAssetsPath() { return State().streamingAssetsPath; }
void Application::SetPaths(std::string dataPath, std::string persistentDataPath, std::string streamingAssetsPath) {
    // The getters return references to these strings, so a caller still holding one sees the new
    // path; copy it to keep the old.
    State().dataPath = std::move(dataPath);
    State().persistentDataPath = std::move(persistentDataPath);
    State().streamingAssetsPath = std::move(streamingAssetsPath);
}

bool Application::runInBackground() { return State().runInBackground; }
void Application::SetRunInBackground(bool on) { State().runInBackground = on; }

void Application::Quit() {
    if (Player* player = Player::Current()) player->RequestQuit();
}

void Application::OpenURL(const std::string& url) {
    // An empty opener, the initial state, falls through to the log; setting an empty one brings
    // that back.
    if (State().urlOpener) {
        State().urlOpener(url);
        return;
    }
    // A headless shell has no browser to hand the address to; say where it would go.
    Log::Info("OpenURL: " + url);
}

void Application::SetUrlOpener(std::function<void(const std::string&)> opener) {
    State().urlOpener = std::move(opener);
}

// Returned by reference so that callers subscribe to the one shared list that NotifyLowMemory
// calls.
MulticastDelegate<void()>& Application::lowMemory() { return State().lowMemory; }
void Application::NotifyLowMemory() { State().lowMemory(); }

NetworkReachability Application::internetReachability() { return g_reachability.load(); }
void Application::SetInternetReachability(NetworkReachability reachability) { g_reachability = reachability; }

void Application::UnloadUnusedAssets() {
    // Until an asset owner installs an unloader this does nothing; there is one slot, so a later
    // owner replaces the earlier one.
    if (State().unloader) State().unloader();
}
void Application::SetUnusedAssetUnloader(std::function<void()> unloader) { State().unloader = std::move(unloader); }

} // namespace engine
