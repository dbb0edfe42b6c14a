// The script host itself: scripts can create and drive a LuaMgr.
#include "script/LuaMgr.h"
#include "script/binding/Class.h"
#include "script/bindings/Bindings.h"

namespace halvor {

void BindScriptHost(lua_State* L) {
    lua::Class<LuaMgr>(L, "LuaMgr")
        .Constructor<>()
        .Method("StartScriptEngine", &LuaMgr::StartScriptEngine)
        .Method("StartTestScriptEngine", &LuaMgr::StartTestScriptEngine)
        .Method("ChangeLuaSearchPath", &LuaMgr::ChangeLuaSearchPath)
        .Method("StopScriptEngine", &LuaMgr::StopScriptEngine)
        .Method("DoFile", &LuaMgr::DoFile)
        .RawMethod("CallFunction", [](lua_State* state) -> int {
            // mgr:CallFunction(name, {args...}): the arguments as they are, for the called state.
            LuaMgr& mgr = lua::Stack<LuaMgr>::Get(state, 1);
            std::string name = luaL_checkstring(state, 2);
            std::vector<LuaMgr::Arg> args;
            if (lua_istable(state, 3)) {
                int n = static_cast<int>(lua_objlen(state, 3));
                for (int i = 1; i <= n; ++i) {
                    lua_rawgeti(state, 3, i);
                    switch (lua_type(state, -1)) {
                    case LUA_TBOOLEAN: args.emplace_back(lua_toboolean(state, -1) != 0); break;
                    case LUA_TNUMBER: args.emplace_back(lua_tonumber(state, -1)); break;
                    case LUA_TSTRING: args.emplace_back(std::string(lua_tostring(state, -1))); break;
                    default: args.emplace_back(nullptr); break;
                    }
                    lua_pop(state, 1);
                }
            }
            mgr.CallFunction(name, args);
            return 0;
        })
        .Method("Reload", &LuaMgr::Reload)
        .Method("Destroy", &LuaMgr::Destroy)
        .Method("AttachProfiler", &LuaMgr::AttachProfiler)
        .Method("DetachProfiler", &LuaMgr::DetachProfiler);
}

} // namespace halvor
