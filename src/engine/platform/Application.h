// The application as the platform sees it: which platform runs (a desktop player, an editor, or a
// simulated Android), its folders, quitting, running in the background, opening URLs, the low-memory
// notice and network reachability.
#pragma once
#include <functional>
#include <string>

#include "engine/scene/DelegateFwd.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, WindowsEditor, OSXEditor, LinuxEditor, Android, IPhonePlayer };

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Parses "linux", "windows", "windows-editor", "osx-editor", "linux-editor", "android", "ios".
bool ParseRuntimePlatform(const std::string& text, RuntimePlatform& out);
const char* RuntimePlatformName(RuntimePlatform platform);

class Application {
public:
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    static bool isMobilePlatform();
    static bool isEditor();

    // The application's own data folder, the writable persistent folder and the packaged
    // streaming-assets folder. Set once at boot (and by tests).
    static const std::string& dataPath();
    static const std::string& persistentDataPath();
    static const std::string& streamingAssetsPath();
    static void SetPaths(std::string dataPath, std::string persistentDataPath, std::string streamingAssetsPath);

    static bool runInBackground();
    static void SetRunInBackground(bool on);

    // Asks the running player to stop after the current frame.
    static void Quit();

    // Opens the URL with the system's handler; tests and the headless shell install their own.
    static void OpenURL(const std::string& url);
    static void SetUrlOpener(std::function<void(const std::string&)> opener);

    static MulticastDelegate<void()>& lowMemory();
    static void NotifyLowMemory();

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    // Unloading of assets that nothing references; asset owners hook in here.
    static void UnloadUnusedAssets();
    static void SetUnusedAssetUnloader(std::function<void()> unloader);
};

} // namespace engine
