#include "script/ScriptRunner.h"

#include <algorithm>
#include <filesystem>

#include "app/AppBehaviour.h"
#include "app/EngineSetup.h"
#include "engine/io/HttpTransport.h"
#include "engine/scene/Log.h"
#include "engine/scene/MainThread.h"
#include "engine/io/PackagedFiles.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "framework/DownloadComponent.h"
#include "framework/GameEntry.h"
#include "framework/TimerComponent.h"
#include "framework/WebRequestComponent.h"
#include "hotupdate/index/ResourceFileMgr.h"
#include "script/LuaFileUtils.h"
#include "script/LuaLibraries.h"
#include "script/LuaLooper.h"
#include "script/LuaState.h"
#include "script/ScriptRuntime.h"
#include "script/bindings/Bindings.h"

namespace halvor {
namespace {

namespace fs = std::filesystem;

// Runs FILE with its arguments as varargs and in the global table `arg` (arg[0] is FILE).
bool RunFile(lua_State* L, const std::string& file, const std::vector<std::string>& args) {
    lua_createtable(L, static_cast<int>(args.size()), 1);
    lua_pushstring(L, file.c_str());
    lua_rawseti(L, -2, 0);
    for (std::size_t i = 0; i < args.size(); ++i) {
        lua_pushstring(L, args[i].c_str());
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    lua_setglobal(L, "arg");
    auto code = engine::ReadFileText(file);
    if (!code) {
        engine::Log::Error("cannot open " + file);
        return false;
    }
    // A first line starting with "#" (a "#!" line) is no Lua; keep its line break so lines count right.
    if (code->starts_with('#')) code->erase(0, std::min(code->find('\n'), code->size()));
    if (!ScriptRuntime::LoadSource(L, *code, file)) {
        engine::Log::Error(lua_tostring(L, -1));
        lua_pop(L, 1);
        return false;
    }
    for (const std::string& a : args) lua_pushstring(L, a.c_str());
    return lua::ProtectedCall(L, static_cast<int>(args.size()), 0);
}

bool HasGlobalFunction(lua_State* L, const char* name) {
    lua_getglobal(L, name);
    bool found = lua_isfunction(L, -1);
    lua_pop(L, 1);
    return found;
}

// HTTP transfers under way (an asynchronous post), and the framework's downloads and web requests
// waiting or running.
bool TransfersPending() {
    auto* downloads = OrinFramework::GameEntry::Download();
    auto* requests = OrinFramework::GameEntry::WebRequest();
    return engine::HttpTransport::InFlight() > 0 || (downloads && downloads->HasPendingDownloads()) ||
           (requests && requests->HasPendingWebRequests());
}

// Anything that would make a later frame do something for the script.
bool Pending(lua_State* L, const engine::Player& player) {
    auto* timers = OrinFramework::GameEntry::Timer();
    return ScriptRuntime::PendingRoutines(L) > 0 || player.RunningRoutineCount() > 0 ||
           (timers && timers->TimerCount() > 0) || TransfersPending() || AppBehaviour::UpdateActionCount() > 0 ||
           engine::MainThread::Pending() > 0 || HasGlobalFunction(L, "Update") || HasGlobalFunction(L, "LateUpdate") ||
           HasGlobalFunction(L, "FixedUpdate");
}

} // namespace

int RunScriptFile(engine::Player& player, const std::string& file, const std::vector<std::string>& args,
                  std::int64_t frames) {
    int status = 0;
    ResourceFileMgr::Init();
    auto state = std::make_unique<LuaState>();
    lua_State* L = state->L();
    RegisterBindings(L);
    LuaLibraries::OpenAll(L);
    ScriptRuntime::Install(L);
    // Modules next to FILE are found by require.
    LuaFileUtils::Instance().SetBundleMode(false);
    LuaFileUtils::Instance().AddSearchPath(fs::path(AbsolutePath(file)).parent_path().generic_string());
    engine::SceneObject* looperObject = engine::SceneObject::Create("LuaLooper");
    engine::SceneObject::KeepAcrossSceneLoads(looperObject);
    auto* looper = looperObject->AddComponent<LuaLooper>();
    looper->SetState(L);

    if (!RunFile(L, file, args)) status = 1;
    // Additions made by FILE (timers) join on the first frame; what is pending is judged after each.
    if (status == 0 && !player.quitRequested()) player.Run(frames, [&] { return Pending(L, player); });
    // The quit notices reach the script's listeners while its state is still open.
    player.NotifyQuit();
    looper->SetState(nullptr);
    state.reset();
    LuaFileUtils::Dispose();
    return status;
}

} // namespace halvor
