// pb.buffer: writes wire values, with "(" … ")" around a nested length-delimited value and "#" to
// put a length in front of what follows an offset.
#include <bit>
#include <new>
#include <string>
#include <vector>

#include "script/pb/PbData.h"
#include "script/pb/PbValue.h"
#include "script/pb/PbWire.h"

namespace halvor::pb {
namespace {

constexpr const char* kMeta = "pb.Buffer";

// Raises a Lua error unless argument 1 is a userdata with this metatable, so callers may use the
// reference without a null test.
Buffer& Check(lua_State* L) { return *static_cast<Buffer*>(luaL_checkudata(L, 1, kMeta)); }

void Append(lua_State* L, Buffer& buffer, int from) {
    int top = lua_gettop(L);
    for (int i = from; i <= top; ++i) {
        std::string_view data = CheckData(L, i);
        // An argument that is the target itself views the very string about to grow, so its bytes
        // are copied out before the append.
        if (Buffer* self = ToBuffer(L, i); self == &buffer) {
            std::string copy(data);
            buffer.bytes += copy;
        } else {
            buffer.bytes += data;
        }
    }
}

int New(lua_State* L) {
    auto* buffer = new (lua_newuserdata(L, sizeof(Buffer))) Buffer();
    // The metatable goes on before Append, which can raise on a bad argument; from here on the
    // collector can run Gc and free the string.
    luaL_getmetatable(L, kMeta);
    lua_setmetatable(L, -2);
    // Moves the new buffer below the arguments, so new("a", "b") has the buffer at 1 and the data
    // from 2 on, as Append expects.
    lua_insert(L, 1);
    Append(L, *buffer, 2);
    lua_settop(L, 1);
    return 1;
}

int Gc(lua_State* L) {
    // Lua frees the userdata block itself, so only the destructor runs here, to release the
    // string's own memory.
    Check(L).~Buffer();
    return 0;
}

int Delete(lua_State* L) {
    // Swapping with an empty temporary gives the capacity back, which clear() need not do. The
    // buffer stays usable and empty.
    std::string().swap(Check(L).bytes);
    return 0;
}

int Reset(lua_State* L) {
    Buffer& buffer = Check(L);
    std::string old = std::move(buffer.bytes); // arguments may be this very buffer
    buffer.bytes.clear();
    int top = lua_gettop(L);
    // An argument that is this buffer stands for its former content: with "ab" inside,
    // reset(buffer, "c") leaves "abc".
    for (int i = 2; i <= top; ++i) buffer.bytes += ToBuffer(L, i) == &buffer ? std::string_view(old) : CheckData(L, i);
    lua_settop(L, 1);
    return 1;
}

int Length(lua_State* L) {
    lua_pushinteger(L, static_cast<lua_Integer>(Check(L).bytes.size()));
    return 1;
}

int ToString(lua_State* L) {
    lua_pushfstring(L, "pb.Buffer: %p", lua_touserdata(L, 1));
    return 1;
}

// Takes string.sub style bounds from arguments 2 and 3. For 5 bytes, (2, -2) gives begin 1 and end
// 4, so three bytes. The view holds only while the buffer is unchanged.
std::string_view Part(lua_State* L, Buffer& buffer) {
    size_t begin, end;
    SubRange(L, 2, buffer.bytes.size(), begin, end);
    return std::string_view(buffer.bytes).substr(begin, end - begin);
}

int Result(lua_State* L) {
    Buffer& buffer = Check(L);
    std::string_view part = Part(L, buffer);
    lua_pushlstring(L, part.data(), part.size());
    return 1;
}

int Hex(lua_State* L) {
    Buffer& buffer = Check(L);
    std::string hex = ToHex(Part(L, buffer));
    lua_pushlstring(L, hex.data(), hex.size());
    return 1;
}

uint64_t IntegerArgument(lua_State* L, int index, IntRange range) {
    uint64_t value = 0;
    std::string error;
    if (!ReadInteger(L, index, range, value, error)) {
        // A raw varint or fixed value takes any 64-bit pattern, signed or not.
        if (range == IntRange::UInt64 && ReadInteger(L, index, IntRange::Int64, value, error)) return value;
        // The cast keeps the low 32 bits, so -1 is accepted for an unsigned 32-bit letter and
        // becomes 4294967295.
        if (range == IntRange::UInt32 && ReadInteger(L, index, IntRange::Int32, value, error))
            return static_cast<uint32_t>(value);
        luaL_argerror(L, index, error.c_str());
    }
    return value;
}

double NumberArgument(lua_State* L, int index) {
    double value = 0;
    if (!ReadNumber(L, index, value)) luaL_typerror(L, index, "number");
    return value;
}

int Pack(lua_State* L) {
    Buffer& buffer = Check(L);
    const char* format = luaL_checkstring(L, 2);
    // The writer holds the bytes while packing; they go back however packing ends.
    struct Lend {
        WireWriter w;
        std::string& home;
        explicit Lend(std::string& bytes) : home(bytes) { w.Adopt(home); }
        ~Lend() { w.Release(home); }
    } lend(buffer.bytes);
    WireWriter& w = lend.w;
    // Used as a stack, so a ')' closes the innermost '(' and nested lengths are settled from the
    // inside out.
    std::vector<size_t> open; // starts of the nested values not closed yet
    int argument = 3;
    auto fail = [&](const char* message) { return luaL_error(L, "%s", message); };
    for (const char* f = format; *f; ++f) {
        if (*f == ' ') continue;
        if (*f == '(') {
            open.push_back(w.BeginLength());
            continue;
        }
        if (*f == ')') {
            if (open.empty()) return fail("unbalanced ')' in format");
            w.EndLength(open.back());
            open.pop_back();
            continue;
        }
        // Only an absent argument fails here. An explicit nil goes on to the letter's own check,
        // and 'b' takes it as false.
        if (lua_isnone(L, argument)) return fail("missing value for the format");
        int a = argument++;
        switch (*f) {
        case 'v':
        case 'U': w.Varint(IntegerArgument(L, a, IntRange::UInt64)); break;
        case 'I': w.Varint(IntegerArgument(L, a, IntRange::Int64)); break;
        // ZigZag keeps small negative numbers short as varints: -1 becomes 1 and 1 becomes 2.
        case 'J': w.Varint(ZigZag(static_cast<int64_t>(IntegerArgument(L, a, IntRange::Int64)))); break;
        case 'i': w.Varint(IntegerArgument(L, a, IntRange::Int32)); break;
        case 'u': w.Varint(IntegerArgument(L, a, IntRange::UInt32)); break;
        case 'j': w.Varint(ZigZag32(static_cast<int32_t>(IntegerArgument(L, a, IntRange::Int32)))); break;
        case 'b': w.Varint(lua_toboolean(L, a) ? 1 : 0); break;
        case 'd':
        case 'x': w.Fixed32(static_cast<uint32_t>(IntegerArgument(L, a, IntRange::UInt32))); break;
        case 'y': w.Fixed32(static_cast<uint32_t>(IntegerArgument(L, a, IntRange::Int32))); break;
        case 'f': w.Fixed32(std::bit_cast<uint32_t>(static_cast<float>(NumberArgument(L, a)))); break;
        case 'q':
        case 'X': w.Fixed64(IntegerArgument(L, a, IntRange::UInt64)); break;
        case 'Y': w.Fixed64(IntegerArgument(L, a, IntRange::Int64)); break;
        case 'F': w.Fixed64(std::bit_cast<uint64_t>(NumberArgument(L, a))); break;
        case 's':
        // 's' and 't' write a length before the bytes, while 'c' below writes the bytes alone.
        case 't': w.Delimited(CheckData(L, a)); break;
        case 'c': w.Raw(CheckData(L, a)); break;
        case '#': {
            lua_Integer offset = luaL_checkinteger(L, a);
            // Offsets count from 1, and Size() + 1 is the end, where the length is 0. With 5 bytes
            // and offset 3, at is 2 and the length 3 goes before the third byte.
            if (offset < 1 || static_cast<size_t>(offset) > w.Size() + 1) return fail("offset out of range for '#'");
            auto at = static_cast<size_t>(offset - 1);
            w.InsertVarint(at, w.Size() - at, 0);
            break;
        }
        default: {
            char message[32] = "invalid format 'x'";
            // Index 16 is the x between the quotes of the text above.
            message[16] = *f;
            return fail(message);
        }
        }
    }
    // A '(' left open can only be noticed once the whole format has been read.
    if (!open.empty()) return fail("unbalanced '(' in format");
    lua_settop(L, 1);
    return 1;
}

} // namespace

int OpenBuffer(lua_State* L) {
    static const luaL_Reg methods[] = {
        {"delete", Delete}, {"reset", Reset},  {"result", Result},       {"tohex", Hex},     {"pack", Pack},
        {"__gc", Gc},       {"__len", Length}, {"__tostring", ToString}, {nullptr, nullptr},
    };
    return OpenObjectModule(L, kMeta, methods, New);
}

} // namespace halvor::pb
