/*
 * Takes the shell from boot to running scripts and down again at quit. InstallStartUp() gives the
 * root behaviour its hooks; Start() prepares engine settings, events and resources, then leaves
 * the next step to the StartApp event, which comes from the update driver or is queued here.
 * OnStartApp() initialises the resource manager and starts the routine that launches the scripts.
 * The factories, the driver and the script manager live in one Services object, so each must be
 * set before the step that uses it.
 */
#include "app/startup/AppMgr.h"

#include <fmt/format.h>

#include <filesystem>
#include <vector>

#include "app/AppBehaviour.h"
#include "app/AppConst.h"
#include "app/EventData.h"
#include "app/EventManager.h"
#include "app/Events.h"
#include "app/NumberText.h"
#include "assets/IResourceMgr.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Log.h"
#include "engine/io/PackagedFiles.h"
#include "engine/scene/MainThread.h"
#include "engine/scene/Routine.h"
#include "hotupdate/HotfixHelper.h"
#include "hotupdate/index/ResourceFileMgr.h"
#include "script/IScriptMgr.h"
#include "sdk/SDKWrapper.h"
#include "sdk/SdkUtils.h"

namespace halvor {
namespace {

// What the static class owns between calls. The resource manager is not here: Start() hands it to
// IResourceMgr::SetCurrent().
struct Services {
    std::unique_ptr<IScriptMgr> scriptMgr;
    AppMgr::ResourceMgrFactory resourceFactory;
    AppMgr::ScriptMgrFactory scriptFactory;
    AppMgr::UpdateDriver updateDriver;
    // The low-memory listener, once per start of the application; they end with the services.
    std::vector<engine::ScopedConnection> lowMemory;
};

// Built on the first call, so it does not depend on the order in which static objects are
// initialised.
Services& S() {
    static Services services;
    return services;
}

// Start() adds the listener and OnStartApp() removes it through this, so both pass a handler bound
// to the same function.
EventHandler StartAppHandler() { return EventHandler::Bind<&AppMgr::OnStartApp>(); }

} // namespace

// Start() calls the factory, so one set later has no effect until Start() runs again.
void AppMgr::SetResourceMgrFactory(ResourceMgrFactory factory) {
    engine::MainThread::Check("AppMgr::SetResourceMgrFactory");
    S().resourceFactory = std::move(factory);
}
// Needed by the time StartScript() runs; without it the scripts do not start.
void AppMgr::SetScriptMgrFactory(ScriptMgrFactory factory) {
    engine::MainThread::Check("AppMgr::SetScriptMgrFactory");
    S().scriptFactory = std::move(factory);
}
// Either function may be empty: each is tested before it is called.
void AppMgr::SetUpdateDriver(UpdateDriver driver) {
    engine::MainThread::Check("AppMgr::SetUpdateDriver");
    S().updateDriver = std::move(driver);
}

void AppMgr::InstallStartUp() {
    engine::MainThread::Check("AppMgr::InstallStartUp");
    AppBehaviour::SetStartUp({[] {
                                  // Without its SDK (a host lacking the classes the bridge needs) the
                                  // application cannot run: it says why and quits instead of crashing.
                                  try {
                                      // The SDK comes first because Start() and the steps after it
                                      // call SDKWrapper.
                                      SdkUtils::InitSdkSystem();
                                  } catch (const engine::HostError& e) {
                                      // Only HostError is handled here; another type of exception
                                      // passes on to the caller.
                                      engine::Log::Error(std::string("the SDK cannot start: ") + e.what());
                                      engine::Application::Quit();
                                      return;
                                  }
                                  Start();
                              },
                              &AppMgr::Despose, &SDK::SDKWrapper::AppStep});
    // The function is handed over, not its result, since the SDK starts only later, in the hook
    // above.
    AppConst::SetChannelInfoSource(&AppMgr::GetChannelInfo);
}

// Fetches the event manager on each call, so no reference to an older one is kept across
// ResetShared().
void AppMgr::PumpEvents() { EventManager().Update(AppConst::EventMaxTime); }

// One delegate for the per-frame pump, so binding and unbinding find the same registration.
const engine::Delegate<void()>& AppMgr::EventUpdateAction() {
    static const engine::Delegate<void()> action = engine::Delegate<void()>::Bind<&AppMgr::PumpEvents>();
    return action;
}

void AppMgr::Start() {
    engine::MainThread::Check("AppMgr::Start");
    engine::Log::Info("AppCom: " + AppConst::DllVersion);
    engine::Application::SetRunInBackground(true);
    engine::Input::SetMultiTouchEnabled(false);
    engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
    // The reset has to come before the listener is added below, or it would drop that listener.
    halvor::EventManager::ResetShared();
    engine::PackagedFiles::Initialize();
    AppBehaviour::BindUpdateAction(EventUpdateAction());
    // Pump and listener must both be in place before the update driver starts, since the driver
    // raises StartApp.
    EventManager().AddListener(Events::StartApp, StartAppHandler());
    ResourceFileMgr::Init();
    if (S().resourceFactory)
        IResourceMgr::SetCurrent(S().resourceFactory());
    else
        engine::Log::Warning("the asset bundle manager is not built yet; resources will not be initialised");
    SDK::SDKWrapper::Instance().SaveAppStep("2");
    if (S().updateDriver.Start) {
        S().updateDriver.Start();
    } else {
        // A shell without the hot update (some tests): start from the content as it is.
        engine::Log::Warning("no update driver is registered; starting from the local content");
        // Queued, not triggered, so OnStartApp() is reached through the event pump and not from
        // inside Start().
        EventManager().QueueEvent(std::make_shared<SimpleEventData>(Events::StartApp, 0));
    }
}

// A failed Init() returns before the pump and the listener are removed, so a further StartApp
// event can try again.
void AppMgr::OnStartApp(EventArg) {
    engine::MainThread::Check("AppMgr::OnStartApp");
    const int channel = SDK::SDKWrapper::Instance().GetChannel();
    // Logging stays on in the editor and for the five channel numbers listed; on another channel,
    // say 7, it is switched off here.
    const bool keepLog = engine::Application::isEditor() || channel == 50000 || channel == 30000 || channel == 40001 ||
                         channel == 0 || channel == 3000;
    if (!keepLog) engine::Log::SetEnabled(false);

    // A scoped connection ends when it is destroyed, so it is stored in the services to keep the
    // listener alive.
    S().lowMemory.push_back(
        engine::Application::lowMemory().AddScoped(engine::Delegate<void()>::Bind<&AppMgr::OnLowMemory>()));
    // Step 3 is saved before Init() and step 4 after it, so a start that halts there leaves 3 as
    // the last step. With no resource manager at all the sequence goes on.
    SDK::SDKWrapper::Instance().SaveAppStep("3");
    if (IResourceMgr* resources = ResourceMgr()) {
        // On failure the manager has raised the manifest error; start-up halts here.
        if (!resources->Init()) return;
    }
    SDK::SDKWrapper::Instance().SaveAppStep("4");
    EventManager().TriggerEvent(std::make_shared<SimpleEventData>(Events::ResourceMgrInited, 0));
    // From here on this class no longer pumps the event queue.
    AppBehaviour::UnbindUpdateAction(EventUpdateAction());
    EventManager().RemoveListener(Events::StartApp, StartAppHandler());
    AppBehaviour::StartCorotuneGlobal(StartScriptProcess());
}

void AppMgr::StartScript() {
    engine::MainThread::Check("AppMgr::StartScript");
    if (!S().scriptFactory) {
        engine::Log::Warning("the script host is not built yet; the game's scripts do not start");
        return;
    }
    // Stored before the engine starts, so code that runs during StartScriptEngine() can already
    // reach it through ScriptManager().
    S().scriptMgr = S().scriptFactory();
    S().scriptMgr->StartScriptEngine();
}

engine::Routine AppMgr::StartScriptProcess() {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    StartScript();
}

// GameInited goes out while the update driver still exists; only then is the driver ended.
void AppMgr::OnGameInited() {
    engine::MainThread::Check("AppMgr::OnGameInited");
    EventManager().TriggerEvent(std::make_shared<SimpleEventData>(Events::GameInited, 0));
    if (S().updateDriver.Destroy) S().updateDriver.Destroy();
}

// Works from the top down: listeners hear of the quit while scripts and resources still exist,
// then the scripts stop, and the resources they may use are cleared last.
void AppMgr::Despose() {
    engine::MainThread::Check("AppMgr::Despose");
    EventManager().TriggerEvent(std::make_shared<SimpleEventData>(Events::ApplicationQuit, 0));
    if (S().scriptMgr) {
        S().scriptMgr->StopScriptEngine();
        S().scriptMgr->Destroy();
    }
    if (IResourceMgr* resources = ResourceMgr()) resources->Clear();
}

// Inside the class the name EventManager means this method, so the class of that name needs its
// halvor:: qualifier.
IEventMgr& AppMgr::EventManager() {
    engine::MainThread::Check("AppMgr::EventManager");
    return halvor::EventManager::Shared();
}
IScriptMgr* AppMgr::ScriptManager() {
    engine::MainThread::Check("AppMgr::ScriptManager");
    return S().scriptMgr.get();
}
IResourceMgr* AppMgr::ResourceMgr() {
    engine::MainThread::Check("AppMgr::ResourceMgr");
    return IResourceMgr::Current();
}
void AppMgr::SetResourceMgrForTests(std::unique_ptr<IResourceMgr> mgr) {
    engine::MainThread::Check("AppMgr::SetResourceMgrForTests");
    IResourceMgr::SetCurrent(std::move(mgr));
}
bool AppMgr::IsMorva() {
    engine::MainThread::Check("AppMgr::IsMorva");
    return AppConst::IsMorva();
}
// Sets the flag alone; ChangeMorvaState() also has the script manager change its search path.
void AppMgr::SetIsMorva(bool on) {
    engine::MainThread::Check("AppMgr::SetIsMorva");
    AppConst::SetIsMorva(on);
}

// The local file wins over the packaged one unless it is missing or gives 0, as text that is no
// number does. A local 57 gives 57 and leaves the packaged file unread; a local 0 with a packaged
// 12 gives 12. Negative numbers come out as 0.
std::int32_t AppMgr::GetResVersion() {
    engine::MainThread::Check("AppMgr::GetResVersion");
    std::int32_t result = 0;
    bool fromLocal = false;
    std::error_code ec;
    const std::string& localFile = AppConst::UpdateVersionFilePath();
    // With an error_code a failed check counts as no file instead of throwing.
    if (std::filesystem::exists(localFile, ec)) {
        const std::int32_t local = ParseInt32Or(engine::ReadFileText(localFile).value_or(""), 0);
        if (local != 0) {
            result = std::max(0, local);
            fromLocal = true;
        }
    }
    if (!fromLocal) {
        auto packaged = engine::PackagedFiles::ReadAllText(AppConst::UpdateVersionFileName());
        result = std::max(ParseInt32Or(packaged.value_or(""), 0), 0);
    }
    _resVer = result;
    return result;
}

// Name "abc" and channel 7 give "abc_7". The paths use this text for their channel folder, so
// another format would change that folder.
std::string AppMgr::GetChannelInfo() {
    engine::MainThread::Check("AppMgr::GetChannelInfo");
    auto& sdk = SDK::SDKWrapper::Instance();
    return fmt::format("{}_{}", sdk.ChannelName(), sdk.Channel());
}

// Works out the resource version on each call: app version 1.2 and resource version 57 give
// "Ver:1.2_57".
std::string AppMgr::GetVersionInfo() {
    engine::MainThread::Check("AppMgr::GetVersionInfo");
    return fmt::format("Ver:{}_{}", SDK::SDKWrapper::Instance().GetAppVersion(), GetResVersion());
}

// While HotfixHelper::ForceUpdate is set the caller gets an empty string instead of the address.
std::string AppMgr::GetHotfixUrl() {
    engine::MainThread::Check("AppMgr::GetHotfixUrl");
    return HotfixHelper::ForceUpdate ? std::string() : HotfixHelper::HotFixUrl;
}

void AppMgr::Quit() {
    engine::MainThread::Check("AppMgr::Quit");
    engine::Application::Quit();
}

// The flag is set before the script manager is told, so a search path that depends on it follows
// the new value.
void AppMgr::ChangeMorvaState(bool isMorva) {
    engine::MainThread::Check("AppMgr::ChangeMorvaState");
    AppConst::SetIsMorva(isMorva);
    if (S().scriptMgr) S().scriptMgr->ChangeLuaSearchPath();
}

void AppMgr::GCTest() {
    engine::MainThread::Check("AppMgr::GCTest");
    // The shell has no collected heap of its own; the engine's unused assets and the scripts' are it.
    engine::Application::UnloadUnusedAssets();
    if (S().scriptMgr) S().scriptMgr->GC();
}

// Collects on the script side only; GCTest() also unloads the engine's unused assets.
void AppMgr::LuaGc() {
    engine::MainThread::Check("AppMgr::LuaGc");
    engine::Log::Info("LuaGcLuaGcLuaGc");
    if (S().scriptMgr) S().scriptMgr->GC();
}

// Like the two calls below, this does nothing until StartScript() has made a script manager.
void AppMgr::PrintLua() {
    engine::MainThread::Check("AppMgr::PrintLua");
    if (S().scriptMgr) S().scriptMgr->PrintLua();
}
void AppMgr::RecordLua(bool isBefore) {
    engine::MainThread::Check("AppMgr::RecordLua");
    if (S().scriptMgr) S().scriptMgr->RecordLua(isBefore);
}
void AppMgr::CompareTwoLuaFile() {
    engine::MainThread::Check("AppMgr::CompareTwoLuaFile");
    if (S().scriptMgr) S().scriptMgr->CompareLua();
}

// Connected in OnStartApp(), so it answers low-memory signals only from then on.
void AppMgr::OnLowMemory() {
    engine::Log::Error("————————————————————lowMemory————————————————————！！！！！！！！");
    GCTest();
}

// Assigning fresh Services destroys the script manager without calling StopScriptEngine() and ends
// the low-memory connections.
void AppMgr::ResetForTests() {
    engine::MainThread::Check("AppMgr::ResetForTests");
    S() = Services{};
    halvor::EventManager::ResetShared();
    IResourceMgr::SetCurrent(nullptr);
    AppConst::SetIsMorva(false);
    _resVer = 0;
}

} // namespace halvor
