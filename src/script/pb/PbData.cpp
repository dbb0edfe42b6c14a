/*
 * Turns Lua arguments into byte views and builds the module tables of the userdata types that hold
 * bytes. CheckData takes a string first, then asks ToSlice and ToBuffer, which know their objects
 * by metatable. Its views own nothing, so the Lua value must stay alive and unchanged while one is
 * in use.
 */
#include "script/pb/PbData.h"

#include <algorithm>

namespace halvor::pb {
namespace {

bool HasMetatable(lua_State* L, int index, const char* name) {
    if (!lua_getmetatable(L, index)) return false;
    luaL_getmetatable(L, name);
    bool same = lua_rawequal(L, -1, -2);
    lua_pop(L, 2);
    return same;
}

} // namespace

void Slice::Reset(std::string_view bytes) {
    data.assign(bytes);
    views.assign(1, SliceView{0, 0, data.size()});
}

Slice* ToSlice(lua_State* L, int index) {
    return lua_type(L, index) == LUA_TUSERDATA && HasMetatable(L, index, "pb.Slice")
               ? static_cast<Slice*>(lua_touserdata(L, index))
               : nullptr;
}

Buffer* ToBuffer(lua_State* L, int index) {
    return lua_type(L, index) == LUA_TUSERDATA && HasMetatable(L, index, "pb.Buffer")
               ? static_cast<Buffer*>(lua_touserdata(L, index))
               : nullptr;
}

std::string_view CheckData(lua_State* L, int index) {
    // Tests the exact type because lua_tolstring would also accept a number and turn it into a
    // string in place.
    if (lua_type(L, index) == LUA_TSTRING) {
        size_t length = 0;
        const char* data = lua_tolstring(L, index, &length);
        return {data, length};
    }
    if (Slice* slice = ToSlice(L, index)) return slice->Remaining();
    if (Buffer* buffer = ToBuffer(L, index)) return buffer->bytes;
    luaL_typerror(L, index, "string, pb.slice or pb.buffer");
    return {};
}

std::string_view OptData(lua_State* L, int index) {
    return lua_isnoneornil(L, index) ? std::string_view() : CheckData(L, index);
}

int OpenObjectModule(lua_State* L, const char* meta, const luaL_Reg* methods, lua_CFunction create) {
    // The metatable is pushed even when it is already registered, so the code below finds it under
    // the module table either way.
    if (luaL_newmetatable(L, meta)) {
        luaL_register(L, nullptr, methods);
        lua_pushvalue(L, -1);
        lua_setfield(L, -2, "__index");
    }
    lua_newtable(L);
    lua_pushcfunction(L, create);
    lua_setfield(L, -2, "new");
    for (const luaL_Reg* m = methods; m->name; ++m) {
        if (std::string_view(m->name).starts_with("__")) continue;
        lua_getfield(L, -2, m->name);
        lua_setfield(L, -2, m->name);
    }
    lua_remove(L, -2);
    return 1;
}

void SubRange(lua_State* L, int index, size_t size, size_t& begin, size_t& end) {
    auto length = static_cast<lua_Integer>(size);
    lua_Integer i = luaL_optinteger(L, index, 1);
    lua_Integer j = luaL_optinteger(L, index + 1, -1);
    // Negative positions count from the end: for size 5, (-3, -1) becomes 3 and 5, giving begin 2
    // and end 5.
    if (i < 0) i += length + 1;
    if (j < 0) j += length + 1;
    if (i < 1) i = 1;
    if (j > length) j = length;
    begin = std::min(static_cast<size_t>(i - 1), size);
    // Crossed bounds give an empty range, so end - begin cannot wrap around.
    end = j < i ? begin : std::max(begin, static_cast<size_t>(j));
}

} // namespace halvor::pb
