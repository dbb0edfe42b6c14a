/*
 * Fits a Lua state to the host: require, dofile and loadfile read through LuaFileUtils, loading
 * takes source text only, print goes to the engine log, and scripts gain frame-driven routines and
 * a profiler module. File loads pass through LoadScript to LoadSource, which leaves a compiled
 * chunk or an error message on the stack. The routine scheduler is itself Lua code; its tick and
 * count functions are kept in the registry, where TickRoutines and PendingRoutines fetch them, so
 * Install has to run first for either to have an effect.
 */
#include "script/ScriptRuntime.h"

#include <string>

#include "engine/scene/Log.h"
#include "script/LuaFileUtils.h"
#include "script/LuaLibraries.h"
#include "script/binding/State.h"

namespace halvor {
namespace {

// require's names use dots; the loader's file names use "/" and leave ".lua" out.
std::string FileNameOfModule(std::string name) {
    // The suffix goes before the dots are turned, so "Battle.Skill.lua" gives "Battle/Skill" and
    // not "Battle/Skill/lua".
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".lua") == 0) name.resize(name.size() - 4);
    for (char& c : name)
        if (c == '.') c = '/';
    return name;
}

// LoadScript fails alike for a missing file and for one that does not compile, so the file is read
// again to tell them apart. When it can be read, the message LoadScript left on top is raised.
int RequireLoader(lua_State* L) {
    std::string file = FileNameOfModule(luaL_checkstring(L, 1));
    if (ScriptRuntime::LoadScript(L, file)) return 1;
    // package.loaders takes a string as "not found here"; a compile error must stop require instead.
    if (LuaFileUtils::Instance().ReadFile(file)) return lua_error(L);
    lua_pushfstring(L, "\n\tno script '%s' in the script loader", file.c_str());
    return 1;
}

int DoFileFunction(lua_State* L) {
    std::string file = luaL_checkstring(L, 1);
    int top = lua_gettop(L);
    if (!ScriptRuntime::LoadScript(L, file)) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    // The call consumes the chunk, so whatever lies above the old top is a result: with top 1
    // before and 3 now, the script returned 2 values.
    return lua_gettop(L) - top;
}

int LoadFileFunction(lua_State* L) {
    std::string file = luaL_checkstring(L, 1);
    if (ScriptRuntime::LoadScript(L, file)) return 1;
    // Puts nil beneath the message LoadScript left, giving the usual failure pair: nil, message.
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

// load and loadstring keep their shapes but compile source text only, like every other way in.
const char* const kTextOnlyLoadSource = R"(
local load = load
local function textOnly(chunk, name, _, ...) return load(chunk, name, "t", ...) end
_G.load, _G.loadstring = textOnly, textOnly
)";

int Print(lua_State* L) {
    std::string line;
    int n = lua_gettop(L);
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= n; ++i) {
        // The call uses up the function, so a copy is called and the original stays on top for the
        // next argument once the result is popped.
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        if (!text) return luaL_error(L, "'tostring' must return a string to 'print'");
        if (i > 1) line += '\t';
        line.append(text, length);
        lua_pop(L, 1);
    }
    engine::Log::Info(line);
    return 0;
}

// A sampling profiler: counts calls per function and, every 1000 virtual machine instructions, which
// function was running. JIT-compiled code runs no hooks, so the compiler is off while it runs.
const char* const kProfilerSource = R"(
local M = { calls = {}, samples = {}, running = false }
local getinfo, sethook = debug.getinfo, debug.sethook

local function key(info)
    return (info.name or "?") .. " " .. info.short_src .. ":" .. info.linedefined
end

local function hook(event)
    local info = getinfo(2, "nS")
    if not info then return end
    local k = key(info)
    if event == "count" then
        M.samples[k] = (M.samples[k] or 0) + 1
    else
        M.calls[k] = (M.calls[k] or 0) + 1
    end
end

local function top(counts, n)
    local list = {}
    for k, v in pairs(counts) do list[#list + 1] = { k, v } end
    table.sort(list, function(a, b) return a[2] > b[2] or (a[2] == b[2] and a[1] < b[1]) end)
    local lines = {}
    for i = 1, math.min(n, #list) do lines[i] = string.format("%8d  %s", list[i][2], list[i][1]) end
    return table.concat(lines, "\n")
end

function M.start(self)
    if self.running then return end
    self.calls, self.samples, self.running = {}, {}, true
    if jit then jit.off() jit.flush() end
    sethook(hook, "c", 1000)
end

function M.stop(self)
    if not self.running then return end
    sethook()
    if jit then jit.on() end
    self.running = false
    print("LuaProfiler calls:\n" .. top(self.calls, 20))
    print("LuaProfiler samples:\n" .. top(self.samples, 20))
end

return M
)";

// Its address is the registry key, not its value, so it cannot collide with a string key or
// another object's address.
const char kRoutineKey = 0;

// An entry in waits is a table while a routine waits, false while it runs or has yielded by other
// means, and nil once it has ended or been stopped. tick collects the due routines first and
// resumes them afterwards in start order, because a resumed routine may start others and so add
// keys, which must not happen during the pairs loop. The second look at waits skips a routine that
// an earlier one stopped in the same tick. step(2) resumes on the second tick after the call.
const char* const kRoutineSource = R"(
local logError = ...
local create, resume, status, running, yield = coroutine.create, coroutine.resume, coroutine.status, coroutine.running, coroutine.yield
local waits, ids, serial, now = {}, {}, 0, 0

local function run(co, ...)
    local ok, err = resume(co, ...)
    if not ok then
        logError(debug.traceback(co, tostring(err)))
        waits[co], ids[co] = nil, nil
    elseif status(co) == "dead" then
        waits[co], ids[co] = nil, nil
    end
end

function coroutine.start(f, ...)
    if type(f) ~= "function" then
        error("bad argument #1 to 'coroutine.start' (function expected, got " .. type(f) .. ')', 2)
    end
    local co = create(f)
    serial = serial + 1
    ids[co], waits[co] = serial, false
    run(co, ...)
    return co
end

function coroutine.wait(seconds)
    local co = running()
    if not ids[co] then error("coroutine.wait outside a routine", 2) end
    waits[co] = { time = now + (seconds or 0) }
    yield()
end

function coroutine.step(frames)
    local co = running()
    if not ids[co] then error("coroutine.step outside a routine", 2) end
    waits[co] = { frames = frames or 1 }
    yield()
end

function coroutine.stop(co)
    if co then waits[co], ids[co] = nil, nil end
end

local function tick(dt)
    now = now + dt
    local ready = {}
    for co, w in pairs(waits) do
        if w then
            if w.frames then
                w.frames = w.frames - 1
                if w.frames <= 0 then ready[#ready + 1] = co end
            elseif w.time <= now then
                ready[#ready + 1] = co
            end
        end
    end
    table.sort(ready, function(a, b) return ids[a] < ids[b] end)
    for _, co in ipairs(ready) do
        if waits[co] then
            waits[co] = false
            run(co)
        end
    end
end

local function count()
    local n = 0
    for _, w in pairs(waits) do if w then n = n + 1 end end
    return n
end

return { tick = tick, count = count }
)";

int LogError(lua_State* L) {
    engine::Log::Error(luaL_checkstring(L, 1));
    return 0;
}

// The chunk receives LogError as its one argument, so a failing routine is logged inside run and
// the others carry on.
void InstallRoutines(lua_State* L) {
    if (luaL_loadbuffer(L, kRoutineSource, std::char_traits<char>::length(kRoutineSource), "=routines") != 0) {
        engine::Log::Error(lua_tostring(L, -1));
        lua_pop(L, 1);
        return;
    }
    lua_pushcfunction(L, LogError);
    if (!lua::ProtectedCall(L, 1, 1)) return;
    lua_pushlightuserdata(L, const_cast<char*>(&kRoutineKey));
    // The table was pushed before the key, but lua_rawset wants the key beneath the value.
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// Pushes the routine table's function `name`; false (nothing pushed) before Install.
bool PushRoutineFunction(lua_State* L, const char* name) {
    lua_pushlightuserdata(L, const_cast<char*>(&kRoutineKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    // The slot is nil when Install has not run or the routine chunk failed.
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    lua_getfield(L, -1, name);
    lua_remove(L, -2);
    return true;
}

// Errors are raised rather than logged, so they reach the script that asked for the module. Each
// call builds a new module table with counters of its own.
int OpenProfiler(lua_State* L) {
    if (luaL_loadbuffer(L, kProfilerSource, std::char_traits<char>::length(kProfilerSource), "=LuaProfiler") != 0)
        return lua_error(L);
    lua_call(L, 0, 1);
    return 1;
}

} // namespace

// The standard libraries must be open already: package.loaders is edited in place, and the routine
// chunk takes the coroutine functions as it loads.
void ScriptRuntime::Install(lua_State* L) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaders");
    // Slot 2 is the searcher of package.path; scripts come from the loader instead.
    lua_pushcfunction(L, RequireLoader);
    // Slot 1, the searcher of package.preload, stays in front, so a preloaded module wins over a
    // script of the same name.
    lua_rawseti(L, -2, 2);
    lua_pop(L, 2);

    lua_pushcfunction(L, DoFileFunction);
    lua_setglobal(L, "dofile");
    lua_pushcfunction(L, LoadFileFunction);
    lua_setglobal(L, "loadfile");
    lua_pushcfunction(L, Print);
    lua_setglobal(L, "print");
    lua::DoString(L, kTextOnlyLoadSource, "=load");

    LuaLibraries::BeginPreload(L);
    LuaLibraries::AddPreload(L, ProfilerModule.c_str(), OpenProfiler);
    LuaLibraries::EndPreload(L);

    InstallRoutines(L);
}

// Meant for one call per frame: wait adds up deltaTime, while step counts the calls. With a
// deltaTime of 0.5, wait(1) resumes on the second call.
void ScriptRuntime::TickRoutines(lua_State* L, double deltaTime) {
    if (!PushRoutineFunction(L, "tick")) return;
    lua_pushnumber(L, deltaTime);
    lua::ProtectedCall(L, 1, 0);
}

// A routine that left through a plain coroutine.yield is not counted, since no tick will resume
// it.
int ScriptRuntime::PendingRoutines(lua_State* L) {
    if (!PushRoutineFunction(L, "count")) return 0;
    if (!lua::ProtectedCall(L, 0, 1)) return 0;
    int n = static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 1);
    return n;
}

// Pushes one value either way: the compiled chunk on true, the error message on false. The caller
// has to use or pop it.
bool ScriptRuntime::LoadSource(lua_State* L, std::string_view code, const std::string& scriptName) {
    // LuaJIT takes any chunk that starts with ESC for bytecode.
    if (!code.empty() && code.front() == LUA_SIGNATURE[0]) {
        lua_pushfstring(L, "cannot load script %s: it is precompiled bytecode, and scripts load as source text only",
                        scriptName.c_str());
        return false;
    }
    // The "@" marks the chunk name as a file name, so Lua starts its messages with the script's
    // name and line.
    const std::string chunk = "@" + scriptName;
    return luaL_loadbufferx(L, code.data(), code.size(), chunk.c_str(), "t") == 0;
}

// The name goes to the loader as given; dots become slashes for require only.
bool ScriptRuntime::LoadScript(lua_State* L, const std::string& fileName) {
    auto bytes = LuaFileUtils::Instance().ReadFile(fileName);
    if (!bytes) {
        lua_pushfstring(L, "cannot open %s", fileName.c_str());
        return false;
    }
    return LoadSource(L, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), fileName);
}

// For calls from the host, which has no Lua caller to catch an error: a load failure is logged and
// its message popped, where the script's own dofile raises it.
bool ScriptRuntime::DoFile(lua_State* L, const std::string& fileName) {
    if (!LoadScript(L, fileName)) {
        engine::Log::Error(lua_tostring(L, -1));
        lua_pop(L, 1);
        return false;
    }
    return lua::ProtectedCall(L, 0, 0);
}

} // namespace halvor
