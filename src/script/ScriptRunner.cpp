#include "script/ScriptRunner.h"

#include <algorithm>
#include <filesystem>

#include "app/EngineSetup.h"
#include "engine/Log.h"
#include "engine/PackagedFiles.h"
#include "engine/Physics.h"
#include "engine/Player.h"
#include "engine/SceneObject.h"
#include "framework/FrameworkObject.h"
#include "framework/GameEntry.h"
#include "framework/DownloadComponent.h"
#include "framework/TimerComponent.h"
#include "framework/WebRequestComponent.h"
#include "hotupdate/ResourceFileMgr.h"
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

// Anything that would make a later frame do something for the script.
bool Pending(lua_State* L, const engine::Player& player) {
    using namespace OrinFramework;
    auto* timers = GameEntry::Timer();
    auto* downloads = GameEntry::Download();
    auto* webRequests = GameEntry::WebRequest();
    return ScriptRuntime::PendingRoutines(L) > 0 || player.RunningRoutineCount() > 0 ||
           (timers && timers->TimerCount() > 0) || (downloads && downloads->HasPendingDownloads()) ||
           (webRequests && webRequests->HasPendingWebRequests()) || HasGlobalFunction(L, "Update") ||
           HasGlobalFunction(L, "LateUpdate") || HasGlobalFunction(L, "FixedUpdate");
}

} // namespace

int RunScriptFile(const std::string& file, const std::vector<std::string>& args, std::int64_t frames) {
    if (!ApplySettingsToEngine()) return 2;
    int status = 0;
    {
        engine::Player player(engine::ClockKind::Real);
        player.LoadScene("Start");
        ResourceFileMgr::Init();
        // What the start scene carries for the game.
        engine::Physics::StartDriver();
        OrinFramework::CreateFrameworkObject();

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
        if (status == 0 && !player.quitRequested()) {
            // Additions made by FILE (timers) join on the first frame; what is pending is judged after it.
            player.Run(1);
            if (!player.quitRequested() && (frames == 0 || frames > 1) && Pending(L, player))
                player.Run(frames == 0 ? 0 : frames - 1);
        }
        player.NotifyQuit();
        looper->SetState(nullptr);
        state.reset();
        LuaFileUtils::Dispose();
    }
    ShutDownEngineServices();
    return status;
}

} // namespace halvor
