// std::any as scripts see it: user data handed through C++ untouched. A Lua value goes in as a
// reference and comes back as the same value; an empty any is nil, anything else C++ put there is nil.
#pragma once
#include <any>

#include "script/binding/Stack.h"

namespace halvor::lua {

template <> struct Stack<std::any> {
    static std::any Get(lua_State* L, int index) {
        if (lua_isnoneornil(L, index)) return {};
        return Ref(L, index);
    }
    static int Score(lua_State*, int) { return 1; }
    static void Push(lua_State* L, const std::any& value) {
        if (const Ref* ref = std::any_cast<Ref>(&value))
            ref->Push(L);
        else
            lua_pushnil(L);
    }
};

} // namespace halvor::lua
