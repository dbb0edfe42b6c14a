/*
 * Drives a Lua coroutine from the engine's frames: the value a resume yields picks the wait before
 * the next one. The registry reference anchors the thread and is checked again after each wait,
 * because the state may have closed meanwhile.
 */
#include "script/LuaRoutine.h"

#include "engine/scene/Log.h"

namespace halvor {

engine::Routine LuaRoutine(lua::Ref function) {
    if (!function.Valid()) co_return;
    lua_State* L = function.State();
    lua_State* thread = lua_newthread(L);
    const lua::Ref threadRef(L, -1); // keeps the coroutine alive while the routine runs
    lua_pop(L, 1);
    function.Push(thread);
    int nargs = 0;
    for (;;) {
        if (!threadRef.Valid()) co_return; // the state closed while the routine waited
        const int status = lua_resume(thread, nargs);
        if (status == 0) co_return;
        if (status != LUA_YIELD) {
            luaL_traceback(L, thread, lua_tostring(thread, -1), 0);
            engine::Log::Error(lua_tostring(L, -1));
            lua_pop(L, 1);
            co_return;
        }
        const double seconds = lua_isnumber(thread, -1) ? lua_tonumber(thread, -1) : 0;
        // Clears the yielded values. yield(0.5) waits half a second; yield() and yield(0) wait one
        // frame.
        lua_settop(thread, 0);
        nargs = 0;
        if (seconds > 0)
            co_await engine::WaitSeconds{seconds};
        else
            co_await engine::NextFrame{};
    }
}

} // namespace halvor
