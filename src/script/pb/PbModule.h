// The "pb" Lua module: protocol-buffer messages as Lua tables on descriptor sets that scripts load,
// with the companion modules "pb.io", "pb.conv", "pb.slice" and "pb.buffer".
#pragma once
#include <lua.hpp>

namespace halvor {

// Pushes the pb table and records the companion modules in package.loaded.
int OpenPb(lua_State* L);

} // namespace halvor
