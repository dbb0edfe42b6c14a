// Opens the native Lua libraries the game's scripts expect, in the order they expect them:
// pb, lpeg, bit, socket.core; cjson and cjson.safe as loaded modules; socket.core and mime.core as
// preloads for require.
#pragma once
#include <lua.hpp>

namespace halvor {

class LuaLibraries {
public:
    static void OpenAll(lua_State* L);

    // Runs a library's opener as require would (with the module name) and records the module it
    // returns as loaded under that name, unless the opener recorded one itself.
    static void Open(lua_State* L, const char* name, lua_CFunction opener);
    // Stores the value on top of the stack (popping it) in the loaded-modules table under name.
    static void SetLoaded(lua_State* L, const char* name);
    // Preloads: opener runs at the first require of name.
    static void BeginPreload(lua_State* L);
    static void AddPreload(lua_State* L, const char* name, lua_CFunction opener);
    static void EndPreload(lua_State* L);
};

} // namespace halvor
