// The byte objects of pb.slice (a reader with a stack of views) and pb.buffer (a writer), and the
// data arguments every pb function takes: a string, a slice or a buffer.
#pragma once
#include <lua.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace halvor::pb {

struct SliceView {
    size_t start, pos, end; // offsets into Slice::data
};

struct Slice {
    std::string data;
    std::vector<SliceView> views; // never empty: the first views the whole data

    void Reset(std::string_view bytes);
    SliceView& Top() { return views.back(); }
    std::string_view Remaining() const {
        const SliceView& v = views.back();
        return {data.data() + v.pos, v.end - v.pos};
    }
};

struct Buffer {
    std::string bytes;
};

Slice* ToSlice(lua_State* L, int index);   // nullptr when the value is no slice
Buffer* ToBuffer(lua_State* L, int index); // nullptr when the value is no buffer
// The bytes of a data argument (what is left of a slice's current view); raises for other values.
std::string_view CheckData(lua_State* L, int index);
// Like CheckData, nil and none give "".
std::string_view OptData(lua_State* L, int index);

// Pushes the module tables.
int OpenSlice(lua_State* L);
int OpenBuffer(lua_State* L);
int OpenConv(lua_State* L);
int OpenIo(lua_State* L);
// The module table of an object type: `new` (create) and every method of `methods` but the
// metamethods ("__" names). The metatable `meta` gets all of them, with itself as __index.
int OpenObjectModule(lua_State* L, const char* meta, const luaL_Reg* methods, lua_CFunction create);

// Bounds of string.sub(s, i, j) for a string of `size` bytes, from arguments at index, index + 1.
void SubRange(lua_State* L, int index, size_t size, size_t& begin, size_t& end);

} // namespace halvor::pb
