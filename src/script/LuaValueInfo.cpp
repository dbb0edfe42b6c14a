/*
 * Describes a Lua value without changing it or the stack height.
 */
#include "script/LuaValueInfo.h"

namespace halvor {

LuaValueInfo LuaValueInfo::Of(lua_State* L, int index) {
    LuaValueInfo info;
    // Made absolute because the pushes below would shift a relative index: with five values, -1
    // becomes 5. Pseudo-indices stay as they are.
    if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
    info.TypeName = luaL_typename(L, index);
    if (lua_type(L, index) == LUA_TTABLE) {
        lua_pushnil(L);
        while (lua_next(L, index)) {
            ++info.Count;
            lua_pop(L, 1);
        }
    } else if (lua_type(L, index) == LUA_TSTRING) {
        info.Count = static_cast<int>(lua_objlen(L, index));
    }
    // Going through tostring honours a __tostring metamethod.
    lua_getglobal(L, "tostring");
    lua_pushvalue(L, index);
    if (lua_pcall(L, 1, 1, 0) == 0 && lua_isstring(L, -1)) info.Text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return info;
}

} // namespace halvor
