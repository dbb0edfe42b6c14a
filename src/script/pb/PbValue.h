// Lua values of protocol-buffer scalars: integers read from numbers, "#" strings, decimal or hex text
// and LuaJIT 64-bit cdata with range checks; 64-bit integers pushed as numbers or "#" strings.
#pragma once
#include <lua.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace halvor::pb {

enum class Int64Mode : uint8_t { Number, String, HexString };
enum class IntRange : uint8_t { Int32, UInt32, Int64, UInt64 };

// The 64-bit pattern of the integer at index, or false with the reason in error ("integer expected,
// got …", "integer out of range"). Hex text is a bit pattern and fits any 64-bit range.
bool ReadInteger(lua_State* L, int index, IntRange range, uint64_t& out, std::string& error);
// The same for text alone ("#-12", "0x1F", "42").
bool ParseInteger(std::string_view text, IntRange range, uint64_t& out);

// Values a 32-bit integer holds stay numbers in every mode, so scripts count with them as before.
void PushInt64(lua_State* L, int64_t value, Int64Mode mode);
void PushUInt64(lua_State* L, uint64_t value, Int64Mode mode);

// A number read from the value at index (numbers and numeric text), false for anything else.
bool ReadNumber(lua_State* L, int index, double& out);

// Bytes of a default value as descriptor sets write them (C escapes).
std::string Unescape(std::string_view text);

// Space-separated hex digits of bytes.
std::string ToHex(std::string_view bytes);

} // namespace halvor::pb
