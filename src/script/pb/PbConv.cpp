// pb.conv: reinterpretations between the integers the wire carries and the values they stand for.
#include <bit>

#include "script/pb/PbData.h"
#include "script/pb/PbState.h"
#include "script/pb/PbWire.h"

namespace halvor::pb {
namespace {

// Any 64-bit pattern: signed or unsigned numbers, "#" strings, text.
uint64_t Bits(lua_State* L, int index) {
    uint64_t value = 0;
    std::string error;
    // Signed is tried first, so -1 gives 64 set bits; numbers above 9223372036854775807 fail there
    // and are taken by the unsigned reading.
    if (!ReadInteger(L, index, IntRange::Int64, value, error) && !ReadInteger(L, index, IntRange::UInt64, value, error))
        luaL_argerror(L, index, error.c_str());
    return value;
}

Int64Mode Mode(lua_State* L) {
    Int64Mode mode = State::Push(L).options.int64;
    // Push leaves a value on the stack. Popping it keeps the stack level, so callers can ask for
    // the mode while building a result.
    lua_pop(L, 1);
    return mode;
}

// The cast drops the upper 32 bits instead of refusing them: -1 gives 4294967295, and 4294967301
// gives 5.
int EncodeInt32(lua_State* L) { return lua_pushnumber(L, static_cast<uint32_t>(Bits(L, 1))), 1; }
// Reads the low 32 bits as two's complement, so 4294967295 comes back as -1.
int DecodeInt32(lua_State* L) { return lua_pushnumber(L, static_cast<int32_t>(static_cast<uint32_t>(Bits(L, 1)))), 1; }
int EncodeUInt32(lua_State* L) { return lua_pushnumber(L, static_cast<uint32_t>(Bits(L, 1))), 1; }
int DecodeUInt32(lua_State* L) { return lua_pushnumber(L, static_cast<uint32_t>(Bits(L, 1))), 1; }
// ZigZag32 puts the sign in the lowest bit: -1 gives 1, 1 gives 2 and -2 gives 3.
int EncodeSInt32(lua_State* L) { return lua_pushnumber(L, ZigZag32(static_cast<int32_t>(Bits(L, 1)))), 1; }
int DecodeSInt32(lua_State* L) { return lua_pushnumber(L, UnZigZag32(static_cast<uint32_t>(Bits(L, 1)))), 1; }
// A double is exact only up to 2^53, so 64-bit results go through the int64 option rather than
// straight to lua_pushnumber.
int EncodeSInt64(lua_State* L) { return PushUInt64(L, ZigZag(static_cast<int64_t>(Bits(L, 1))), Mode(L)), 1; }
int DecodeSInt64(lua_State* L) { return PushInt64(L, UnZigZag(Bits(L, 1)), Mode(L)), 1; }
int EncodeFloat(lua_State* L) {
    // The value is rounded to single precision before its bits are taken; 1.0 gives 1065353216.
    return lua_pushnumber(L, std::bit_cast<uint32_t>(static_cast<float>(luaL_checknumber(L, 1)))), 1;
}
int DecodeFloat(lua_State* L) { return lua_pushnumber(L, std::bit_cast<float>(static_cast<uint32_t>(Bits(L, 1)))), 1; }
int EncodeDouble(lua_State* L) { return PushUInt64(L, std::bit_cast<uint64_t>(luaL_checknumber(L, 1)), Mode(L)), 1; }
int DecodeDouble(lua_State* L) { return lua_pushnumber(L, std::bit_cast<double>(Bits(L, 1))), 1; }

} // namespace

int OpenConv(lua_State* L) {
    static const luaL_Reg functions[] = {
        {"encode_int32", EncodeInt32},
        {"decode_int32", DecodeInt32},
        {"encode_uint32", EncodeUInt32},
        {"decode_uint32", DecodeUInt32},
        {"encode_sint32", EncodeSInt32},
        {"decode_sint32", DecodeSInt32},
        {"encode_sint64", EncodeSInt64},
        {"decode_sint64", DecodeSInt64},
        {"encode_float", EncodeFloat},
        {"decode_float", DecodeFloat},
        {"encode_double", EncodeDouble},
        {"decode_double", DecodeDouble},
        {nullptr, nullptr},
    };
    lua_newtable(L);
    // With a null name the functions go into the table on top of the stack, and no global is made.
    luaL_register(L, nullptr, functions);
    return 1;
}

} // namespace halvor::pb
