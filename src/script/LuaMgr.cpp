/*
 * Owns the game's Lua state and takes it through start, running and stop. Both start methods
 * create the state in InitState, and LoadScripts then prepares the loader: search paths in debug
 * mode, with the entry script run at once, or bundles otherwise, with the entry script run after a
 * frame's wait. OnLuaLoadFinish runs that script and its Main, and for the game also creates the
 * LuaLooper object. StopScriptEngine takes down the looper, the state and the loader in that
 * order. Calls into Lua do nothing while there is no state.
 */
#include "script/LuaMgr.h"

#include <algorithm>

#include "app/AppConst.h"
#include "assets/RoutineHost.h"
#include "engine/scene/Log.h"
#include "engine/scene/MainThread.h"
#include "engine/scene/SceneObject.h"
#include "hotupdate/index/ResourceFileMgr.h"
#include "script/LuaFileUtils.h"
#include "script/LuaLibraries.h"
#include "script/LuaLooper.h"
#include "script/ScriptNames.h"
#include "script/ScriptRuntime.h"
#include "script/bindings/Bindings.h"

namespace halvor {
namespace {

// States stopped while one of their own functions was running; closed once that call has returned.
std::vector<std::unique_ptr<LuaState>>& Closing() {
    static std::vector<std::unique_ptr<LuaState>> states;
    return states;
}

// Level 0 is the function running at this moment, so lua_getstack fails on it exactly when no call
// is active.
bool Running(lua_State* L) {
    lua_Debug call;
    return lua_getstack(L, 0, &call) != 0;
}

void CloseIdleStates() {
    auto& states = Closing();
    states.erase(std::remove_if(states.begin(), states.end(), [](const auto& s) { return !Running(s->L()); }),
                 states.end());
}

// Tries once: a state still busy on that frame stays in the list until another stopped state
// schedules a try or InitState makes one.
engine::Routine CloseNextFrame() {
    co_await engine::NextFrame{};
    CloseIdleStates();
}

// A script may stop its own engine (AppMgr.Despose, LuaMgr:StopScriptEngine from a frame function):
// closing the state under the running call would pull it away, so the state only goes dark at once
// (no more calls reach it) and closes on a later frame, or at the next start, once idle.
void CloseState(std::unique_ptr<LuaState> state) {
    if (!Running(state->L())) return; // idle: closes here
    lua::Detach(state->L());
    Closing().push_back(std::move(state));
    RoutineHost::Start(CloseNextFrame());
}

} // namespace

LuaMgr::LuaMgr() {
    engine::MainThread::Check("LuaMgr::LuaMgr");
    LuaFileUtils::Instance().SetBundleMode(!AppConst::DebugMode());
}

// The flag is shared with a RegisterBundles routine that may still be waiting, and must turn false
// before the manager's members are gone.
LuaMgr::~LuaMgr() {
    *alive_ = false;
    // A manager stopped already (the application stops it at quit) may outlive the loader and the
    // engine at process exit, so it touches nothing more.
    if (_luaState || !looperObject_.expired()) StopScriptEngine();
}

LuaLooper* LuaMgr::Looper() const {
    engine::MainThread::Check("LuaMgr::Looper");
    auto object = looperObject_.lock();
    return object && !object->destroyed() ? object->GetComponent<LuaLooper>() : nullptr;
}

bool LuaMgr::InitState() {
    // A second start would pull the state from under the driver and the pending load.
    if (_luaState) {
        engine::Log::Warning("the script engine is running already; stop it before starting it again");
        return false;
    }
    CloseIdleStates();
    _luaState = std::make_unique<LuaState>();
    lua_State* L = _luaState->L();
    RegisterBindings(L);
    LuaLibraries::OpenAll(L);
    return true;
}

void LuaMgr::StartScriptEngine() {
    engine::MainThread::Check("LuaMgr::StartScriptEngine");
    if (!InitState()) return;
    LoadScripts(Entry::Game);
}

void LuaMgr::StartTestScriptEngine() {
    engine::MainThread::Check("LuaMgr::StartTestScriptEngine");
    if (!InitState()) return;
    LoadScripts(Entry::Generator);
}

void LuaMgr::LoadScripts(Entry entry) {
    auto& loader = LuaFileUtils::Instance();
    if (AppConst::DebugMode()) {
        loader.AddSearchPath(LuaConst::rootDir());
        loader.AddSearchPath(LuaConst::baseLuaDir());
        loader.AddSearchPath(LuaConst::bindingLuaDir());
        // The edition's folder, as ChangeLuaSearchPath keeps it afterwards.
        loader.AddSearchPath(AppConst::IsMorva() ? LuaConst::morvaLuaDir() : LuaConst::onlineLuaDir());
        OnLuaLoadFinish(entry);
        return;
    }
    RoutineHost::Start(RegisterBundles(entry, alive_));
}

engine::Routine LuaMgr::RegisterBundles(Entry entry, std::shared_ptr<bool> alive) {
    std::vector<std::string> keys;
    ResourceFileMgr::ForeachFile([&keys](const std::string& key) {
        if (ScriptNames::IsScriptBundleKey(key)) keys.push_back(key);
    });
    for (const std::string& key : keys) {
        auto bundle = ResourceFileMgr::LoadAssetBundle(key);
        if (!bundle) engine::Log::Error("script bundle " + key + " does not open; its scripts are missing");
        LuaFileUtils::Instance().AddSearchBundle(ScriptNames::SearchNameOfKey(key), std::move(bundle));
    }
    co_await engine::NextFrame{};
    // The flag is tested first: after the wait the manager itself may be gone, and _luaState can
    // be read only through it. An empty _luaState means the engine was stopped meanwhile.
    if (*alive && _luaState) OnLuaLoadFinish(entry);
}

void LuaMgr::OnLuaLoadFinish(Entry entry) {
    lua_State* L = _luaState->L();
    lua_settop(L, 0);
    ScriptRuntime::Install(L);
    // Both entries call a global Main after their file, so Generate.lua has to define one too;
    // otherwise GetFunction logs an error.
    ScriptRuntime::DoFile(L, entry == Entry::Game ? "Main.lua" : "Generate.lua");
    DoGlobalFun("Main");
    if (entry == Entry::Game) StartLooper();
}

void LuaMgr::StartLooper() {
    if (Looper()) return;
    engine::SceneObject* object = engine::SceneObject::Create("LuaLooper");
    object->AddComponent<LuaLooper>()->SetState(_luaState->L());
    // Without this call a scene change would remove the object, and the scripts would get no more
    // frame calls.
    engine::SceneObject::KeepAcrossSceneLoads(object);
    looperObject_ = object->Weak();
}

void LuaMgr::StopScriptEngine() {
    engine::MainThread::Check("LuaMgr::StopScriptEngine");
    if (auto object = looperObject_.lock(); object && !object->destroyed()) {
        // The looper lets go of the state before its object is destroyed, so a frame call that
        // still reaches it does nothing.
        if (auto* looper = object->GetComponent<LuaLooper>()) looper->SetState(nullptr);
        engine::SceneObject::Destroy(object.get());
    }
    looperObject_.reset();
    if (_luaState) {
        // The profiler's stop function runs in the state, so it has to be called before the state
        // is detached or closed. The move then leaves _luaState empty, and later calls return
        // early.
        DetachProfiler();
        CloseState(std::move(_luaState));
    }
    LuaFileUtils::Dispose();
}

void LuaMgr::Reload() {
    engine::MainThread::Check("LuaMgr::Reload");
    LuaFileUtils::Dispose();
}

// On true the function stays on the stack for the caller to call; on false the stack is as before.
// This needs a state, so callers test _luaState first.
bool LuaMgr::GetFunction(const std::string& name) {
    lua_State* L = _luaState->L();
    lua_getglobal(L, name.c_str());
    if (lua_isfunction(L, -1)) return true;
    lua_pop(L, 1);
    engine::Log::Error("Lua function " + name + " not exists");
    return false;
}

void LuaMgr::DoFile(const std::string& filename) {
    engine::MainThread::Check("LuaMgr::DoFile");
    if (_luaState) ScriptRuntime::DoFile(_luaState->L(), filename);
}

void LuaMgr::CallFunction(const std::string& funcName, const std::vector<Arg>& args) {
    engine::MainThread::Check("LuaMgr::CallFunction");
    if (!_luaState || !GetFunction(funcName)) return;
    lua_State* L = _luaState->L();
    // Lua guarantees C code just 20 free slots, and the argument list can be longer. On failure
    // the function pushed by GetFunction has to come off again.
    if (!lua_checkstack(L, static_cast<int>(args.size()) + 1)) {
        lua_pop(L, 1);
        engine::Log::Error("too many arguments for " + funcName);
        return;
    }
    for (const Arg& arg : args) {
        std::visit(
            [L](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::nullptr_t>)
                    lua_pushnil(L);
                else if constexpr (std::is_same_v<V, bool>)
                    lua_pushboolean(L, v);
                else if constexpr (std::is_same_v<V, double>)
                    lua_pushnumber(L, v);
                else if constexpr (std::is_same_v<V, lua::Ref>) {
                    // A Lua value cannot move between separate states, so a reference from another
                    // one, such as a callback kept from before a restart, arrives as nil.
                    if (v.State() == L)
                        v.Push(L);
                    else
                        lua_pushnil(L);
                } else
                    lua_pushlstring(L, v.data(), v.size());
            },
            arg);
    }
    lua::ProtectedCall(L, static_cast<int>(args.size()), 0);
}

void LuaMgr::DoGlobalFun(const std::string& functionName) {
    engine::MainThread::Check("LuaMgr::DoGlobalFun");
    if (!_luaState || !GetFunction(functionName)) return;
    lua::ProtectedCall(_luaState->L(), 0, 0);
}

void LuaMgr::DoGlobalFunOneParam(const std::string& functionName, const std::string& param1) {
    engine::MainThread::Check("LuaMgr::DoGlobalFunOneParam");
    if (!_luaState || !GetFunction(functionName)) return;
    lua_pushlstring(_luaState->L(), param1.data(), param1.size());
    lua::ProtectedCall(_luaState->L(), 1, 0);
}

void LuaMgr::ChangeLuaSearchPath() {
    engine::MainThread::Check("LuaMgr::ChangeLuaSearchPath");
    auto& loader = LuaFileUtils::Instance();
    // The other edition's folder goes out as this one comes in, so one edition is searched at a
    // time. The new path joins at the end: root, base, binding, online becomes root, base,
    // binding, morva. Bundle reads do not use these paths; ReadFromBundle asks for the edition
    // each time.
    if (AppConst::IsMorva()) {
        loader.RemoveSearchPath(LuaConst::onlineLuaDir());
        loader.AddSearchPath(LuaConst::morvaLuaDir());
    } else {
        loader.RemoveSearchPath(LuaConst::morvaLuaDir());
        loader.AddSearchPath(LuaConst::onlineLuaDir());
    }
}

void LuaMgr::AttachProfiler() {
    engine::MainThread::Check("LuaMgr::AttachProfiler");
    if (!_luaState || _profiler) return;
    lua_State* L = _luaState->L();
    lua_getglobal(L, "require");
    lua_pushstring(L, ScriptRuntime::ProfilerModule.c_str());
    if (!lua::ProtectedCall(L, 1, 1)) return;
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        engine::Log::Error(ScriptRuntime::ProfilerModule + " is not a table");
        return;
    }
    _profiler = lua::Ref(L, -1);
    lua_getfield(L, -1, "start");
    // Puts the function below the table, so the table becomes its argument, as in profiler:start()
    // in Lua.
    lua_insert(L, -2);
    lua::ProtectedCall(L, 1, 0);
}

void LuaMgr::DetachProfiler() {
    engine::MainThread::Check("LuaMgr::DetachProfiler");
    if (!_profiler) return;
    lua_State* L = _profiler.State();
    _profiler.Push(L);
    lua_getfield(L, -1, "stop");
    lua_insert(L, -2);
    lua::ProtectedCall(L, 1, 0);
    _profiler.Reset();
}

void LuaMgr::RunHook(const char* code) {
    if (_luaState) _luaState->DoString(code, "LuaState.cs");
}

void LuaMgr::GC() {
    engine::MainThread::Check("LuaMgr::GC");
    // The counts are in kilobytes. Lua frees an object with a finalizer only in a cycle after the
    // one that ran it, so a single full collection would leave such objects counted.
    RunHook(" local kk = collectgarbage('count') collectgarbage('collect') collectgarbage('collect') "
            "collectgarbage('collect') local kk2 = collectgarbage('count') print('kkkkkk1 : ' ..kk .. ' ,' .. kk2)");
}

void LuaMgr::PrintLua() {
    engine::MainThread::Check("LuaMgr::PrintLua");
    RunHook("local kk = collectgarbage('count') Log('kkkkkk1 : ' .. kk)");
}

void LuaMgr::RecordLua(bool isBefore) {
    engine::MainThread::Check("LuaMgr::RecordLua");
    // Collecting first keeps dead objects out of the snapshot. The '-Before' and '-After' names
    // return in the file names that CompareLua reads.
    if (isBefore)
        RunHook("local mri = require('MemoryReferenceInfo') collectgarbage('collect') collectgarbage('collect') "
                "collectgarbage('collect') mri.m_cMethods.DumpMemorySnapshot('./', '-Before', -1)");
    else
        RunHook("local mri = require('MemoryReferenceInfo') collectgarbage('collect') collectgarbage('collect') "
                "collectgarbage('collect') mri.m_cMethods.DumpMemorySnapshot('./', '-After', -1)");
}

void LuaMgr::CompareLua() {
    engine::MainThread::Check("LuaMgr::CompareLua");
    // Needs both snapshot files in the working directory, so RecordLua(true) and RecordLua(false)
    // have to run first.
    RunHook("local mri = require('MemoryReferenceInfo') mri.m_cMethods.DumpMemorySnapshotComparedFile('./', "
            "'Compared', -1, './LuaMemRefInfo-All-[-Before].txt', './LuaMemRefInfo-All-[-After].txt')");
}

} // namespace halvor
