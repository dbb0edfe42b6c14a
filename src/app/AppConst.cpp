/*
 * Builds the shell's addresses and paths once, on first touch, and keeps them in a lazily filled
 * slot that the accessors read and write. Compute derives them from the settings, the platform's
 * folders and the debug switch; SetServerURL later replaces the three server addresses. DataPath,
 * AppContentPath and the switches are worked out on each call instead, so they can move on while
 * the stored paths stay as first computed. LuaConst follows the same pattern with a slot of its
 * own.
 */
#include "app/AppConst.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "app/Settings.h"
#include "engine/platform/Application.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Log.h"
#include "engine/io/Preferences.h"

namespace halvor {
namespace {

using engine::Application;
using engine::RuntimePlatform;

// "Halvor" gives "halvor". The lambda takes unsigned char because std::tolower is undefined for
// negative values other than EOF.
std::string LowerAppName() {
    std::string folder = AppConst::AppName;
    std::transform(folder.begin(), folder.end(), folder.begin(), [](unsigned char c) { return std::tolower(c); });
    return folder;
}

// Gives forward slashes and a closing one: "C:\work" becomes "C:/work/". The error code overload
// reports failure without throwing.
std::string CurrentDirectory() {
    std::error_code ec;
    std::string dir = std::filesystem::current_path(ec).string();
    std::replace(dir.begin(), dir.end(), '\\', '/');
    return dir + "/";
}

} // namespace

std::string AppConst::StepInfoUrl() { return Settings::Current().analyticsHost + "/point.ashx"; }

std::optional<AppConst::RuntimeFields>& AppConst::Slot() {
    static std::optional<RuntimeFields> fields;
    return fields;
}

// Accessors hand out references into this slot, so a reference kept across ResetForTests dangles.
AppConst::RuntimeFields& AppConst::Fields() {
    auto& slot = Slot();
    if (!slot) slot = Compute();
    return *slot;
}

void AppConst::ResetForTests() { Slot().reset(); }

// Later lines build on fields set earlier, so their order matters. The data path already ends in
// "/", while appData gets its slash from each suffix. Nothing links the fields afterwards:
// SetVersionFileName, for instance, leaves VersionFilePath as it was.
AppConst::RuntimeFields AppConst::Compute() {
    RuntimeFields f;
    f.Domain = Settings::Current().gameServerUrl;
    f.HotFixUrl = f.Domain + "/mvfix.ashx";
    f.WebInfoUrl = f.Domain + "/ver.ashx";

    // Must be ComputeDataPath and not DataPath: the latter calls Fields(), which would find the
    // slot still empty and enter Compute again without end.
    const std::string dataPath = ComputeDataPath();
    const std::string& appData = Application::dataPath();
    f.ShaderBundleName = "AllCustomShaders";
    f.AssetBundlePath = dataPath + "asset";
    f.LuaBundlePath = dataPath + "lua";
    // The manifest file bears the name of its folder, so a data path of "P/halvor/" gives
    // "P/halvor/asset/asset".
    f.AssetManifestFile = f.AssetBundlePath + "/asset";
    f.StreamingBundlePath = Application::streamingAssetsPath() + "/asset/";
    f.AndroidStreamingBundlePath = appData + "!assets/asset/";
    f.VersionFileName = "files.txt";
    f.VersionFilePath = dataPath + f.VersionFileName;
    f.UpdateVersionFileName = "version.txt";
    f.UpdateVersionFilePath = dataPath + f.UpdateVersionFileName;
    f.PlatformFileName = "platform.txt";
    f.PlatformFilePath = dataPath + f.PlatformFileName;
    f.ManifestBundleName = "asset";
    f.LuaTempDir = "TempLua/";
    f.SensitiveWorldPath = appData + "/Codes/LuaScripts/";

    f.CurProjectDir = CurrentDirectory();
    f.BasePath = appData + "/Base/";
    f.OnlinePath = appData + "/Online/";
    f.MorvaPath = appData + "/Morva/";
    f.OnlinePrefabPath = appData + "/Online/Prefabs/";
    f.MorvaPrefabPath = appData + "/Morva/Prefabs/";
    f.BasePrefabPath = appData + "/Base/Prefabs/";
    f.ScenePath = appData + "/Scenes/";
    f.OnlineSoloAssetsPath = appData + "/Online/SoloAssets/";
    f.MorvaSoloAssetsPath = appData + "/Morva/SoloAssets/";
    f.BaseSoloAssetsPath = appData + "/Base/SoloAssets/";
    f.OnlineSpineAssetsPath = appData + "/Online/RefAssets/Spine2D/Prefabs/";
    f.SeparateAssetsPath = appData + "/SeparateAssets/";
    f.PackAssetsPath = appData + "/PackAssets/";
    f.OnlineAltasPath = appData + "/Online/RefAssets/Atlas/";
    f.MorvaAtlasPath = appData + "/Morva/RefAssets/Atlas/";
    f.BaseAtlasPath = appData + "/Base/RefAssets/Atlas/";
    f.ModelFilePath = appData + "/RefAssets/Models/";
    f.OnlineTiledSetPath = appData + "/Online/RefAssets/TiledAssets/";
    f.MorvaTiledSetPath = appData + "/Morva/RefAssets/TiledAssets/";
    f.PlayablePath = appData + "/RefAssets/Playable/";
    // Editor files of our Lua binding layer.
    f.BindingLayerPath = appData + "/Codes/Binding/Editor/";
    f.EditorConfigPath = appData + "/EditorConfigs/";
    f.AnimaInfoFile = f.EditorConfigPath + "AnimaInfo.Json";
    f.UploadPath_Windows = appData + "/../UploadFiles/Windows/";
    f.UploadPath_Android = appData + "/../UploadFiles/Andorid/";
    f.UploadPath_IOS = appData + "/../UploadFiles/IOS/";
    f.LuaUploadPath_Windows = f.UploadPath_Windows + "lua";
    f.LuaUploadPath_Android = f.UploadPath_Android + "lua";
    f.LuaUploadPath_IOS = f.UploadPath_IOS + "lua";
    f.AssetUploadPath_Windows = f.UploadPath_Windows + "asset";
    f.AssetUploadPath_Android = f.UploadPath_Android + "asset";
    f.AssetUploadPath_IOS = f.UploadPath_IOS + "asset";
    return f;
}

void AppConst::SetServerURL() {
    RuntimeFields& f = Fields();
    try {
        // The handle is released when it goes out of scope, on success and on failure alike.
        engine::HostClass activity("com.varo.game.MainActivity");
        // The host is asked before any field is assigned, so an exception here leaves all three
        // addresses unchanged.
        std::string domain = activity.CallStatic<std::string>("getGameServerURL");
        f.Domain = domain;
        f.HotFixUrl = domain + "/mvfix.ashx";
        f.WebInfoUrl = domain + "/ver.ashx";
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}

std::string AppConst::DataPath() {
    Fields();
    return ComputeDataPath();
}

// The order of the tests decides: on mobile the debug switch has no effect, and in an editor the
// channel folder is not used. A Windows player with persistent path "P" and channel info "abc_1"
// gets "P/halvor/abc_1/". Since Compute stores paths built on this, the channel source has to be
// registered before the first touch of a field for them to include that folder.
std::string AppConst::ComputeDataPath() {
    const std::string folder = LowerAppName();
    if (Application::isMobilePlatform()) return Application::persistentDataPath() + "/" + folder + "/";
    // Inside an editor (and in debug mode) the content is read in place from the project's own folder.
    if (ReadSwitch(_DebugModeKey) || Application::isEditor()) return Application::dataPath() + "/StreamingAssets/";
    if (Application::platform() == RuntimePlatform::WindowsPlayer)
        return Application::persistentDataPath() + "/" + folder + "/" +
               (channelInfo_ ? channelInfo_() : std::string()) + "/";
    return Application::persistentDataPath() + "/" + folder + "/";
}

// Every form ends in "/", so callers append a relative name directly. On Android the content sits
// inside the package, hence the jar address.
std::string AppConst::AppContentPath() {
    Fields();
    switch (Application::platform()) {
    case RuntimePlatform::IPhonePlayer: return Application::dataPath() + "/Raw/";
    case RuntimePlatform::Android: return "jar:file://" + Application::dataPath() + "!/assets/";
    default: return Application::streamingAssetsPath() + "/";
    }
}

// Leaves Fields() alone, which lets ComputeDataPath call it while the fields are still being
// computed; DebugMode() there would recurse.
bool AppConst::ReadSwitch(const std::string& key) { return engine::Preferences::GetInt(key, 0) == 1; }

// In this group the comma operator runs Fields() only for its side effect. In a setter that means
// the paths are computed before the new value is written: if SetDebugMode is the first touch, they
// follow the old switch, and only DataPath() follows the new one.
bool AppConst::DebugMode() { return Fields(), ReadSwitch(_DebugModeKey); }
void AppConst::SetDebugMode(bool on) { Fields(), engine::Preferences::SetInt(_DebugModeKey, on ? 1 : 0); }
bool AppConst::LuaByteMode() { return Fields(), ReadSwitch(_LuaByteModeKey); }
void AppConst::SetLuaByteMode(bool on) { Fields(), engine::Preferences::SetInt(_LuaByteModeKey, on ? 1 : 0); }
bool AppConst::OpenLuaProfiler() { return Fields(), ReadSwitch(_LuaProfilerKey); }
void AppConst::SetOpenLuaProfiler(bool on) { Fields(), engine::Preferences::SetInt(_LuaProfilerKey, on ? 1 : 0); }
bool AppConst::OpenLuaReload() { return Fields(), ReadSwitch(m_LuaReloadKey); }
void AppConst::SetOpenLuaReload(bool on) { Fields(), engine::Preferences::SetInt(m_LuaReloadKey, on ? 1 : 0); }

// ---- LuaConst ----

std::optional<LuaConst::RuntimeFields>& LuaConst::Slot() {
    static std::optional<RuntimeFields> fields;
    return fields;
}

// Filled in a local and moved into the slot at the end, so an exception on the way leaves the slot
// empty for another try. luaResDir needs osDir and zbsDir needs luaResDir: a persistent path "P"
// gives "P/Android/Lua" and "P/Android/Lua/mobdebug/". osDir is "Android" on every platform.
LuaConst::RuntimeFields& LuaConst::Fields() {
    auto& slot = Slot();
    if (!slot) {
        RuntimeFields f;
        const std::string& d = Application::dataPath();
        f.rootDir = d + "/Codes/LuaScripts";
        f.baseLuaDir = d + "/Codes/LuaScripts/Base";
        f.luaDir = d + "/Codes/LuaScripts/Online";
        f.morvaLuaDir = d + "/Codes/LuaScripts/Morva";
        f.onlineLuaDir = d + "/Codes/LuaScripts/Online";
        f.bindingLuaDir = f.rootDir + "/Binding";
        f.osDir = "Android";
        f.luaResDir = Application::persistentDataPath() + "/" + f.osDir + "/Lua";
        f.zbsDir = f.luaResDir + "/mobdebug/";
        slot = std::move(f);
    }
    return *slot;
}

// Clears only the script folders; AppConst's fields have their own reset.
void LuaConst::ResetForTests() { Slot().reset(); }

} // namespace halvor
