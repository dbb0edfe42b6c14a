// pb.slice: reads wire values from bytes through a stack of views (enter a length-delimited value,
// read it, leave it).
#include <new>

#include "script/pb/PbData.h"
#include "script/pb/PbDecoder.h"
#include "script/pb/PbState.h"
#include "script/pb/PbWire.h"

namespace halvor::pb {
namespace {

constexpr const char* kMeta = "pb.Slice";

// luaL_checkudata raises a Lua error unless argument 1 carries the pb.Slice metatable, so the cast
// below only sees userdata that has it.
Slice& Check(lua_State* L) { return *static_cast<Slice*>(luaL_checkudata(L, 1, kMeta)); }

// Sets the slice to bytes i..j (string.sub bounds) of the data argument at index.
void Assign(lua_State* L, Slice& slice, int index) {
    std::string_view data = OptData(L, index);
    size_t begin, end;
    SubRange(L, index + 1, data.size(), begin, end);
    // begin and end are a half-open range of offsets, hence the length end - begin.
    slice.Reset(data.substr(begin, end - begin));
}

int New(lua_State* L) {
    auto* slice = new (lua_newuserdata(L, sizeof(Slice))) Slice();
    // The metatable goes on only after the constructor has run, so __gc cannot meet raw memory,
    // and before the arguments are read, so an error raised there still leaves the object to the
    // collector.
    luaL_getmetatable(L, kMeta);
    lua_setmetatable(L, -2);
    // Moving the userdata to index 1 shifts the script's arguments up by one, which is why the
    // data is then read from index 2.
    lua_insert(L, 1);
    Assign(L, *slice, 2);
    lua_settop(L, 1);
    return 1;
}

int Gc(lua_State* L) {
    // Lua frees the userdata block itself; only the C++ members built by the placement new need
    // destroying here.
    Check(L).~Slice();
    return 0;
}

int Delete(lua_State* L) {
    // Only the contents are dropped. The object stays a constructed Slice, so a later reset can
    // fill it and __gc can still destroy it.
    Check(L).Reset({});
    return 0;
}

int Reset(lua_State* L) {
    Slice& slice = Check(L);
    std::string copy(OptData(L, 2)); // the argument may be this very slice
    lua_pushlstring(L, copy.data(), copy.size());
    // Argument 2 becomes a Lua string of its own, so Assign no longer reads from the slice it
    // overwrites, and the bounds after it keep their stack places.
    lua_replace(L, 2);
    Assign(L, slice, 2);
    lua_settop(L, 1);
    return 1;
}

int Length(lua_State* L) {
    lua_pushinteger(L, static_cast<lua_Integer>(Check(L).Remaining().size()));
    return 1;
}

int ToString(lua_State* L) {
    lua_pushfstring(L, "pb.Slice: %p", lua_touserdata(L, 1));
    return 1;
}

int Result(lua_State* L) {
    Slice& slice = Check(L);
    const SliceView& view = slice.Top();
    size_t begin, end;
    SubRange(L, 2, view.end - view.start, begin, end);
    // The bounds count from the view's start, so start is added back. In a view of bytes 10 to 20,
    // result(2, 4) gives begin 1 and end 4 and pushes the three bytes from offset 11. The position
    // does not move.
    lua_pushlstring(L, slice.data.data() + view.start + begin, end - begin);
    return 1;
}

// s:level() is the depth of views; s:level(n) gives position, start and end of view n (1-based).
int Level(lua_State* L) {
    Slice& slice = Check(L);
    auto count = static_cast<lua_Integer>(slice.views.size());
    if (lua_isnoneornil(L, 2)) {
        lua_pushinteger(L, count);
        return 1;
    }
    lua_Integer n = luaL_checkinteger(L, 2);
    // Negative numbers count from the innermost view: with three views, -1 becomes 3.
    if (n < 0) n += count + 1;
    if (n < 1 || n > count) return 0;
    const SliceView& view = slice.views[static_cast<size_t>(n - 1)];
    // Offsets count from the start of the whole data, not of the view. The exclusive end needs no
    // + 1, since it equals the 1-based number of the last byte: pos 4, start 2, end 8 are returned
    // as 5, 3, 8.
    lua_pushinteger(L, static_cast<lua_Integer>(view.pos + 1));
    lua_pushinteger(L, static_cast<lua_Integer>(view.start + 1));
    lua_pushinteger(L, static_cast<lua_Integer>(view.end));
    return 3;
}

// s:enter() enters the length-delimited value at the position; s:enter(i[, j]) bytes i..j of the view.
int Enter(lua_State* L) {
    Slice& slice = Check(L);
    SliceView& view = slice.Top();
    SliceView inner{};
    if (lua_isnoneornil(L, 2)) {
        // The reader stops at the end of the current view, so a length that runs past it fails
        // even when the data itself goes on.
        WireReader reader(slice.data.data() + view.pos, slice.data.data() + view.end);
        std::string_view value;
        if (!reader.Delimited(value))
            return luaL_error(L, "slice: no length-delimited value at %d", static_cast<int>(view.pos - view.start + 1));
        // The value points into slice.data, so the pointer difference is its offset there. For the
        // bytes 03 61 62 63 at offset 0 the inner view is 1 to 4, and the outer position becomes
        // 4.
        size_t start = static_cast<size_t>(value.data() - slice.data.data());
        inner = {start, start, start + value.size()};
    } else {
        size_t begin, end;
        SubRange(L, 2, view.end - view.start, begin, end);
        inner = {view.start + begin, view.start + begin, view.start + end};
    }
    // The outer view is moved past the value first, so reading resumes behind it after leave. This
    // must come before push_back, which may reallocate the vector and leave the view reference
    // dangling.
    view.pos = inner.end;
    slice.views.push_back(inner);
    lua_settop(L, 1);
    return 1;
}

int Leave(lua_State* L) {
    Slice& slice = Check(L);
    // The loop stops at the outermost view however large n is: with three views, leave(5) removes
    // two and returns the slice and 1.
    lua_Integer n = luaL_optinteger(L, 2, 1);
    while (n-- > 0 && slice.views.size() > 1) slice.views.pop_back();
    lua_settop(L, 1);
    lua_pushinteger(L, static_cast<lua_Integer>(slice.views.size()));
    return 2;
}

// The scalar type a format letter reads; the letters are pack's.
FieldType FormatType(lua_State* L, char f) {
    switch (f) {
    case 'v':
    case 'U': return kUInt64;
    case 'I': return kInt64;
    case 'J': return kSInt64;
    case 'i': return kInt32;
    case 'u': return kUInt32;
    case 'j': return kSInt32;
    case 'b': return kBool;
    case 'd':
    case 'x': return kFixed32Type;
    case 'y': return kSFixed32;
    case 'f': return kFloat;
    case 'q':
    case 'X': return kFixed64Type;
    case 'Y': return kSFixed64;
    case 'F': return kDouble;
    case 's':
    case 't': return kBytesType;
    default: luaL_error(L, "invalid format '%c'", f);
    }
    // luaL_error does not return, so control never gets here.
    return kTypeUnknown;
}

int Unpack(lua_State* L) {
    Slice& slice = Check(L);
    const char* format = luaL_checkstring(L, 2);
    Int64Mode mode = State::Push(L).options.int64;
    // The state is popped at once so that the results pile up directly above the arguments; the
    // mode was copied out before.
    lua_pop(L, 1);
    int argument = 3, results = 0;
    SliceView& view = slice.Top();
    // Starting the reader at the view's start rather than at the position makes Offset() relative
    // to the view, as '@', '*' and '+' need.
    WireReader r(slice.data.data() + view.start, slice.data.data() + view.end);
    r.Seek(slice.data.data() + view.pos);
    auto moveTo = [&](lua_Integer offset) { // offset from the view's start
        if (offset < 0 || static_cast<size_t>(offset) > view.end - view.start)
            luaL_error(L, "slice: position %d out of range", static_cast<int>(offset + 1));
        r.Seek(slice.data.data() + view.start + static_cast<size_t>(offset));
    };
    for (const char* f = format; *f; ++f) {
        // The format can have any length, so stack room is requested for each letter.
        luaL_checkstack(L, 2, "too many results");
        lua_Integer here = static_cast<lua_Integer>(r.Offset());
        switch (*f) {
        case ' ': continue;
        // '@' yields a 1-based position that '*' takes back: at offset 3 it pushes 4, and '*' with
        // 4 returns to offset 3. '+' moves relative to the current place and may go backwards. The
        // moves push nothing, so they skip the result count.
        case '@': lua_pushinteger(L, here + 1); break;
        case '*': moveTo(luaL_checkinteger(L, argument++) - 1); continue;
        case '+': moveTo(here + luaL_checkinteger(L, argument++)); continue;
        case 'c': {
            lua_Integer count = luaL_checkinteger(L, argument++);
            std::string_view bytes;
            if (count < 0 || !r.Bytes(static_cast<size_t>(count), bytes))
                return luaL_error(L, "slice: not enough bytes for 'c' at %d", static_cast<int>(here + 1));
            lua_pushlstring(L, bytes.data(), bytes.size());
            break;
        }
        default:
            if (!PushWireScalar(L, FormatType(L, *f), r, mode))
                return luaL_error(L, "slice: not enough bytes for '%c' at %d", *f, static_cast<int>(here + 1));
        }
        ++results;
    }
    // The position is stored only once the whole format has succeeded; an error on the way leaves
    // the view where it was.
    view.pos = view.start + r.Offset();
    return results;
}

} // namespace

int OpenSlice(lua_State* L) {
    static const luaL_Reg methods[] = {
        {"delete", Delete}, {"reset", Reset},         {"result", Result}, {"level", Level},
        {"enter", Enter},   {"leave", Leave},         {"unpack", Unpack}, {"__gc", Gc},
        {"__len", Length},  {"__tostring", ToString}, {nullptr, nullptr},
    };
    return OpenObjectModule(L, kMeta, methods, New);
}

} // namespace halvor::pb
