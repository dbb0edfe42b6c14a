// What the shell adds to a Lua state beyond the libraries and bindings: require, dofile and loadfile
// through the script file loader, load and loadstring for source text only, print to the engine log, our profiler module "LuaProfiler", and
// routines on the frame clock:
//   coroutine.start(fn, ...)  runs fn as a routine at once, returns it
//   coroutine.wait(seconds)   inside a routine: resume once that much scaled time has passed
//   coroutine.step([frames])  inside a routine: resume that many frames later (default 1)
//   coroutine.stop(routine)   never resume it again
// Routines resume in the order they were started, at the start of the per-frame driver's frame.
#pragma once
#include <string>
#include <string_view>

#include <lua.hpp>

namespace halvor {

class ScriptRuntime {
public:
    // Name under which scripts (and LuaMgr::AttachProfiler) require the profiler.
    static inline const std::string ProfilerModule = "LuaProfiler";

    static void Install(lua_State* L);

    // Compiles a script's source text as a function on the stack ("@" + name as chunk name). Precompiled
    // bytecode is refused with an error naming the script: LuaJIT does not verify bytecode, so a damaged
    // or crafted chunk could crash the process. False, with the message on the stack, on any failure.
    static bool LoadSource(lua_State* L, std::string_view code, const std::string& scriptName);
    // Loads a script through the loader as a function on the stack ("@" + name as chunk name). False,
    // with the message on the stack, when it is not found or does not compile.
    static bool LoadScript(lua_State* L, const std::string& fileName);
    // Loads and runs a script; failures are logged.
    static bool DoFile(lua_State* L, const std::string& fileName);

    // Advances the routines by one frame of deltaTime scaled seconds (the per-frame driver does).
    static void TickRoutines(lua_State* L, double deltaTime);
    // Routines waiting to resume.
    static int PendingRoutines(lua_State* L);
};

} // namespace halvor
