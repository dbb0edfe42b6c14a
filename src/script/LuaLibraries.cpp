/*
 * Fills a Lua state with native modules. An opener either runs at once, its result stored in the
 * registry's _LOADED table that require consults first, or waits in package.preload. BeginPreload
 * leaves the preload table on the Lua stack for AddPreload, and EndPreload pops it, so the three
 * must run in that order.
 */
#include "script/LuaLibraries.h"

#include "script/pb/PbModule.h"

extern "C" {
int luaopen_lpeg(lua_State* L);
int luaopen_bit(lua_State* L);
int luaopen_socket_core(lua_State* L);
int luaopen_mime_core(lua_State* L);
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
}

namespace halvor {

void LuaLibraries::OpenAll(lua_State* L) {
    Open(L, "pb", OpenPb);
    Open(L, "lpeg", luaopen_lpeg);
    Open(L, "bit", luaopen_bit);
    Open(L, "socket.core", luaopen_socket_core);

    lua_pushcfunction(L, luaopen_cjson);
    lua_call(L, 0, 1);
    SetLoaded(L, "cjson");
    lua_pushcfunction(L, luaopen_cjson_safe);
    lua_call(L, 0, 1);
    SetLoaded(L, "cjson.safe");

    BeginPreload(L);
    AddPreload(L, "socket.core", luaopen_socket_core);
    AddPreload(L, "mime.core", luaopen_mime_core);
    EndPreload(L);
}

void LuaLibraries::Open(lua_State* L, const char* name, lua_CFunction opener) {
    // Remembered so that the stack ends at its old height whether or not the result was stored.
    int top = lua_gettop(L);
    lua_pushcfunction(L, opener);
    lua_pushstring(L, name);
    lua_call(L, 1, 1);
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_getfield(L, -1, name);
    bool recorded = !lua_isnil(L, -1);
    lua_pop(L, 2);
    // After the two pops the opener's result is on top again; a nil result is not recorded.
    if (!recorded && !lua_isnil(L, -1)) SetLoaded(L, name);
    lua_settop(L, top);
}

void LuaLibraries::SetLoaded(lua_State* L, const char* name) {
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    // Moves the table below the value, as lua_setfield takes the value from the top.
    lua_insert(L, -2);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

void LuaLibraries::BeginPreload(lua_State* L) {
    lua_getfield(L, LUA_GLOBALSINDEX, "package");
    lua_getfield(L, -1, "preload");
    lua_remove(L, -2);
}

void LuaLibraries::AddPreload(lua_State* L, const char* name, lua_CFunction opener) {
    lua_pushcfunction(L, opener);
    lua_setfield(L, -2, name);
}

void LuaLibraries::EndPreload(lua_State* L) { lua_pop(L, 1); }

} // namespace halvor
