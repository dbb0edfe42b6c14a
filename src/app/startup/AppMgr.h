// The application manager: makes the resource manager and the script manager, runs the start-up
// sequence, answers version questions, switches the content edition and tears the shell down at quit.
// Static; main thread only. The layers below reach the shared pieces without it (EventManager::Shared,
// IResourceMgr::Current, AppConst::IsMorva); its names here are the scripts' names for them.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/IEventMgr.h"
#include "engine/scene/DelegateFwd.h"

namespace engine {
class Routine;
} // namespace engine

namespace halvor {

class IResourceMgr;
class IScriptMgr;

class AppMgr {
public:
    // Services that the later subsystems bring plug in here before the shell starts.
    using ResourceMgrFactory = std::function<std::unique_ptr<IResourceMgr>()>;
    using ScriptMgrFactory = std::function<std::unique_ptr<IScriptMgr>()>;
    struct UpdateDriver {
        std::function<void()> Start;   // starts the update phase; raises Events.StartApp when current
        std::function<void()> Destroy; // ends it once the game has started
    };
    static void SetResourceMgrFactory(ResourceMgrFactory factory);
    static void SetScriptMgrFactory(ScriptMgrFactory factory);
    static void SetUpdateDriver(UpdateDriver driver);
    // Hands the root behaviour its start (the SDK, then Start), quit (Despose) and app step, and the
    // paths their channel folder. Once at boot, before the first scene.
    static void InstallStartUp();

    static void Start();
    static void OnStartApp(EventArg eventData);
    static void StartScript();
    // Waits two frames, then StartScript().
    static engine::Routine StartScriptProcess();
    static void OnGameInited();
    static void Despose();

    // Created on first use if Start has not made one yet.
    static IEventMgr& EventManager();
    // Nothing until Start made it (or a test set one).
    static IScriptMgr* ScriptManager();
    static IResourceMgr* ResourceMgr();

    static std::int32_t GetResVersion();
    static std::int32_t GetLocalVersion() { return GetResVersion(); }
    static std::string GetChannelInfo();
    static std::string GetVersionInfo();
    static std::string GetHotfixUrl();
    static void Quit();

    static bool IsMorva();
    static void SetIsMorva(bool on);
    static void ChangeMorvaState(bool isMorva);

    static void GCTest();
    static void LuaGc();
    static void PrintLua();
    static void RecordLua(bool isBefore);
    static void CompareTwoLuaFile();

    // Tests only: drop the services, the factories and the edition flag.
    static void ResetForTests();
    // Tests only: a resource manager without the start-up sequence.
    static void SetResourceMgrForTests(std::unique_ptr<IResourceMgr> mgr);

private:
    static void PumpEvents();
    static void OnLowMemory();
    static const engine::Delegate<void()>& EventUpdateAction();

    static inline std::int32_t _resVer = 0;
};

} // namespace halvor
