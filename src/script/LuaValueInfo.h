// What a Lua value is, for scripts' debugging aids: its type name, its size (entries of a table,
// bytes of a string) and a short text of it.
#pragma once
#include <string>

#include <lua.hpp>

namespace halvor {

struct LuaValueInfo {
    std::string TypeName;
    int Count = 0;
    std::string Text;

    // The value at `index` of L.
    static LuaValueInfo Of(lua_State* L, int index);
};

} // namespace halvor
