// The module scripts had before ours, on libprotobuf's descriptor pool and dynamic messages, kept only so the
// benchmark can compare with it. The "pb" Lua module it was:
//   pb.load(bytes) / pb.loadfile(path)   add a FileDescriptorSet (protoc --descriptor_set_out --include_imports)
//   pb.encode(type, table) -> bytes      pb.decode(type, bytes) -> table
//   pb.enum(type, name|number)           the number of a name or the name of a number, else nil
//   pb.type(name) -> fullname, name, "message"|"map"|"enum"    pb.types() iterates them all
//   pb.clear()                           forgets every loaded type
// Fields map by name; absent fields are nil; enums decode to names (numbers when unknown) and encode
// from either; repeated fields are arrays; maps are tables; a decoded oneof also sets
// t[oneofName] = the name of its set field. 64-bit integers decode to numbers when a double holds them
// exactly (|v| <= 2^53) and to decimal strings otherwise; they encode from numbers, decimal strings and
// LuaJIT 64-bit cdata. Every failure is a Lua error.
#pragma once
#include <lua.hpp>

namespace halvor::previous {

int OpenPb(lua_State* L);

} // namespace halvor::previous
