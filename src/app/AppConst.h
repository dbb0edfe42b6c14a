// The shell's fixed names, server addresses, folder and file paths, and the developer switches kept in
// the preference store. Every other piece of the shell takes its file names and paths from here.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace halvor {

class AppConst {
public:
    // ---- Fixed constants ----
    static inline const std::string DllVersion = "1.1.5";
    static inline const std::string AppName = "Halvor";
    static inline const std::string _DebugModeKey = "AppDebugMode";
    static inline const std::string _LuaByteModeKey = "LuaByteMode";
    static inline const std::string _LuaProfilerKey = "LuaProfiler";
    static inline const std::string m_LuaReloadKey = "LuaReloadKey";
    static inline const std::string AssetBundleFolderName = "asset";
    static inline const std::string LuaBundleFolderName = "lua";
    static inline const std::string ManifestAssetName = "AssetBundleManifest";
    static constexpr int TimerInterval = 1;
    static constexpr int GameFrameRate = 30;
    static constexpr int EventMaxTime = 20;
    static inline const std::string AppPrefix = "Halvor_";
    static inline const std::string ShareBundlePrefix = "shareBundle";
    static inline const std::string AssetBundle_ExtName = ".content";
    static inline const std::string StreamDir = "StreamingAssets";
    // Written by the content build ahead of every bundle file; loaders skip Offset bytes, never read it.
    static inline const std::string AssetBundleHeaderData = "quellorbint";
    static inline const std::string AssetBundleHeaderDataBytesString = "71-75-65-6C-6C-6F-72-62-69-6E-74";
    static constexpr int Offset = 11;
    static constexpr bool IsSdkPackage = true;
    static inline const std::string EditorMenuPathName = "Framework_Tool/";

    // The start-up step report endpoint: the analytics host of the settings + "/point.ashx". Read from
    // the settings on every call so a changed host takes effect at once.
    static std::string StepInfoUrl();

// A static field computed with the others on first touch: X() reads it, SetX(v) replaces it.
#define HALVOR_APPCONST_FIELD(type, name)                                                                              \
    static const type& name() { return Fields().name; }                                                                \
    static void Set##name(type value) { Fields().name = std::move(value); }
#define HALVOR_APPCONST_READONLY(type, name)                                                                           \
    static const type& name() { return Fields().name; }

    // ---- Server addresses (SetServerURL rebuilds them from the host's answer) ----
    HALVOR_APPCONST_READONLY(std::string, Domain)
    HALVOR_APPCONST_FIELD(std::string, HotFixUrl)
    HALVOR_APPCONST_FIELD(std::string, WebInfoUrl)

    // ---- Mode flags, for the scripts ----
    HALVOR_APPCONST_FIELD(bool, UpdateMode)
    HALVOR_APPCONST_FIELD(bool, LuaBundleMode)

    // ---- Runtime file and folder names; those with DataPath embed its value at first touch ----
    HALVOR_APPCONST_FIELD(std::string, ShaderBundleName)
    HALVOR_APPCONST_FIELD(std::string, AssetBundlePath)
    HALVOR_APPCONST_FIELD(std::string, LuaBundlePath)
    HALVOR_APPCONST_FIELD(std::string, AssetManifestFile)
    HALVOR_APPCONST_FIELD(std::string, StreamingBundlePath)
    HALVOR_APPCONST_FIELD(std::string, AndroidStreamingBundlePath)
    HALVOR_APPCONST_FIELD(std::string, VersionFileName)
    HALVOR_APPCONST_FIELD(std::string, VersionFilePath)
    HALVOR_APPCONST_FIELD(std::string, UpdateVersionFileName)
    HALVOR_APPCONST_FIELD(std::string, UpdateVersionFilePath)
    HALVOR_APPCONST_FIELD(std::string, PlatformFileName)
    HALVOR_APPCONST_FIELD(std::string, PlatformFilePath)
    HALVOR_APPCONST_FIELD(std::string, ManifestBundleName)
    HALVOR_APPCONST_FIELD(std::string, LuaTempDir)
    HALVOR_APPCONST_FIELD(std::string, SensitiveWorldPath)

    // ---- Content-build folders of the project tree (meaningful inside the editor) ----
    HALVOR_APPCONST_FIELD(std::string, CurProjectDir)
    HALVOR_APPCONST_READONLY(std::string, BasePath)
    HALVOR_APPCONST_READONLY(std::string, OnlinePath)
    HALVOR_APPCONST_READONLY(std::string, MorvaPath)
    HALVOR_APPCONST_FIELD(std::string, OnlinePrefabPath)
    HALVOR_APPCONST_FIELD(std::string, MorvaPrefabPath)
    HALVOR_APPCONST_FIELD(std::string, BasePrefabPath)
    HALVOR_APPCONST_FIELD(std::string, ScenePath)
    HALVOR_APPCONST_FIELD(std::string, OnlineSoloAssetsPath)
    HALVOR_APPCONST_FIELD(std::string, MorvaSoloAssetsPath)
    HALVOR_APPCONST_READONLY(std::string, BaseSoloAssetsPath)
    HALVOR_APPCONST_FIELD(std::string, OnlineSpineAssetsPath)
    HALVOR_APPCONST_FIELD(std::string, SeparateAssetsPath)
    HALVOR_APPCONST_FIELD(std::string, PackAssetsPath)
    HALVOR_APPCONST_FIELD(std::string, OnlineAltasPath)
    HALVOR_APPCONST_FIELD(std::string, MorvaAtlasPath)
    HALVOR_APPCONST_READONLY(std::string, BaseAtlasPath)
    HALVOR_APPCONST_FIELD(std::string, ModelFilePath)
    HALVOR_APPCONST_FIELD(std::string, OnlineTiledSetPath)
    HALVOR_APPCONST_READONLY(std::string, MorvaTiledSetPath)
    HALVOR_APPCONST_FIELD(std::string, PlayablePath)
    HALVOR_APPCONST_FIELD(std::string, BindingLayerPath)
    HALVOR_APPCONST_FIELD(std::string, EditorConfigPath)
    HALVOR_APPCONST_FIELD(std::string, AnimaInfoFile)
    HALVOR_APPCONST_FIELD(std::string, UploadPath_Windows)
    HALVOR_APPCONST_FIELD(std::string, UploadPath_Android)
    HALVOR_APPCONST_FIELD(std::string, UploadPath_IOS)
    HALVOR_APPCONST_FIELD(std::string, LuaUploadPath_Windows)
    HALVOR_APPCONST_FIELD(std::string, LuaUploadPath_Android)
    HALVOR_APPCONST_FIELD(std::string, LuaUploadPath_IOS)
    HALVOR_APPCONST_FIELD(std::string, AssetUploadPath_Windows)
    HALVOR_APPCONST_FIELD(std::string, AssetUploadPath_Android)
    HALVOR_APPCONST_FIELD(std::string, AssetUploadPath_IOS)

#undef HALVOR_APPCONST_FIELD
#undef HALVOR_APPCONST_READONLY

    // Asks the Android host for the game server's base address and rebuilds the three server
    // addresses; on any failure logs the message and keeps the addresses as they were.
    static void SetServerURL();

    // The local, writable content root (always ends in "/"); evaluated anew on every read.
    static std::string DataPath();
    // The root of the content shipped in the application package, in the engine's file-access form.
    static std::string AppContentPath();

    // Developer switches in the preference store: 1 is true, anything else (or no key) false.
    static bool DebugMode();
    static void SetDebugMode(bool on);
    static bool LuaByteMode();
    static void SetLuaByteMode(bool on);
    static bool OpenLuaProfiler();
    static void SetOpenLuaProfiler(bool on);
    static bool OpenLuaReload();
    static void SetOpenLuaReload(bool on);

    static bool NoHotFix() { return false; }

    // The content edition the paths follow: Morva (true) or Online. AppMgr.IsMorva is its script name.
    static bool IsMorva() { return isMorva_; }
    static void SetIsMorva(bool on) { isMorva_ = on; }

    // The "<channel name>_<channel>" folder of the Windows player's data path comes from the SDK,
    // which lives above this layer: the start-up registers where to ask. Empty until then.
    using ChannelInfoSource = std::function<std::string()>;
    static void SetChannelInfoSource(ChannelInfoSource source) { channelInfo_ = std::move(source); }

    // Tests only: forget the computed fields so the next touch computes them again (for another
    // platform, folder or setting).
    static void ResetForTests();

private:
    struct RuntimeFields {
        std::string Domain, HotFixUrl, WebInfoUrl;
        bool UpdateMode = false, LuaBundleMode = true;
        std::string ShaderBundleName, AssetBundlePath, LuaBundlePath, AssetManifestFile, StreamingBundlePath,
            AndroidStreamingBundlePath, VersionFileName, VersionFilePath, UpdateVersionFileName, UpdateVersionFilePath,
            PlatformFileName, PlatformFilePath, ManifestBundleName, LuaTempDir, SensitiveWorldPath;
        std::string CurProjectDir, BasePath, OnlinePath, MorvaPath, OnlinePrefabPath, MorvaPrefabPath, BasePrefabPath,
            ScenePath, OnlineSoloAssetsPath, MorvaSoloAssetsPath, BaseSoloAssetsPath, OnlineSpineAssetsPath,
            SeparateAssetsPath, PackAssetsPath, OnlineAltasPath, MorvaAtlasPath, BaseAtlasPath, ModelFilePath,
            OnlineTiledSetPath, MorvaTiledSetPath, PlayablePath, BindingLayerPath, EditorConfigPath, AnimaInfoFile,
            UploadPath_Windows, UploadPath_Android, UploadPath_IOS, LuaUploadPath_Windows, LuaUploadPath_Android,
            LuaUploadPath_IOS, AssetUploadPath_Windows, AssetUploadPath_Android, AssetUploadPath_IOS;
    };
    // Computes every field together the first time any member is touched.
    static RuntimeFields& Fields();
    static std::optional<RuntimeFields>& Slot();
    static RuntimeFields Compute();
    static std::string ComputeDataPath();
    static bool ReadSwitch(const std::string& key);

    static inline bool isMorva_ = false;
    static inline ChannelInfoSource channelInfo_;
};

// Script folders used by development builds; computed on first touch.
class LuaConst {
public:
    static const std::string& rootDir() { return Fields().rootDir; }
    static const std::string& baseLuaDir() { return Fields().baseLuaDir; }
    static const std::string& luaDir() { return Fields().luaDir; }
    static const std::string& morvaLuaDir() { return Fields().morvaLuaDir; }
    static const std::string& onlineLuaDir() { return Fields().onlineLuaDir; }
    static const std::string& bindingLuaDir() { return Fields().bindingLuaDir; }
    static const std::string& osDir() { return Fields().osDir; }
    static const std::string& luaResDir() { return Fields().luaResDir; }
    static const std::string& zbsDir() { return Fields().zbsDir; }
    static bool openLuaSocket() { return Fields().openLuaSocket; }
    static bool openLuaDebugger() { return Fields().openLuaDebugger; }

    // Tests only: compute the folders again on the next touch.
    static void ResetForTests();

private:
    struct RuntimeFields {
        std::string rootDir, baseLuaDir, luaDir, morvaLuaDir, onlineLuaDir, bindingLuaDir, osDir, luaResDir, zbsDir;
        bool openLuaSocket = true, openLuaDebugger = false;
    };
    static RuntimeFields& Fields();
    static std::optional<RuntimeFields>& Slot();
};

} // namespace halvor
