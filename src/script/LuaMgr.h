// The script host: starts the Lua runtime with the native libraries and the shell's bindings,
// registers the script bundles with the script file loader, runs "Main.lua" and its global Main, then
// keeps the per-frame driver running. Also the developer hooks (collection, memory snapshots, the
// profiler). Main thread only.
#pragma once
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/scene/Routine.h"
#include "script/IScriptMgr.h"
#include "script/LuaState.h"
#include "script/binding/Ref.h"

namespace engine {
class SceneObject;
}

namespace halvor {

class LuaLooper;

class LuaMgr : public IScriptMgr {
public:
    // An argument of CallFunction as it reaches the script. A table, function or object of this
    // manager's own state travels as a reference to it; one of another state arrives as nil.
    using Arg = std::variant<std::nullptr_t, bool, double, std::string, lua::Ref>;

    // Sets the script file loader to bundle mode; in debug mode (AppConst::DebugMode) to folder mode,
    // so the scripts are read from the LuaConst folders.
    LuaMgr();
    ~LuaMgr() override;

    void DoFile(const std::string& filename) override;
    // Calls the global function with the arguments when it exists; a missing one is skipped.
    void CallFunction(const std::string& funcName, const std::vector<Arg>& args);
    // Once per manager; a start while the engine runs is refused with a warning.
    void StartScriptEngine() override;
    void StopScriptEngine() override;
    void Reload() override;
    void Destroy() override { StopScriptEngine(); }
    void AttachProfiler() override;
    void DetachProfiler() override;
    void DoGlobalFun(const std::string& functionName) override;
    void DoGlobalFunOneParam(const std::string& functionName, const std::string& param1) override;
    void ChangeLuaSearchPath() override;
    void GC() override;
    void PrintLua() override;
    void RecordLua(bool isBefore) override;
    void CompareLua() override;
    void StartTestScriptEngine() override;

    // The running state (nullptr before start and after stop), for tools and tests.
    lua_State* State() const { return _luaState ? _luaState->L() : nullptr; }
    LuaLooper* Looper() const;

private:
    enum class Entry { Game, Generator };
    bool InitState(); // false when a state runs already
    void LoadScripts(Entry entry);
    engine::Routine RegisterBundles(Entry entry, std::shared_ptr<bool> alive);
    void OnLuaLoadFinish(Entry entry);
    void StartLooper();
    // Pushes the global function; logs and pushes nothing when it is missing.
    bool GetFunction(const std::string& name);
    void RunHook(const char* code);

    std::unique_ptr<LuaState> _luaState;
    std::weak_ptr<engine::SceneObject> looperObject_;
    lua::Ref _profiler;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace halvor
