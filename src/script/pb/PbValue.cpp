/*
 * Converts protocol-buffer scalars between Lua values and C++ ones. Integers come in by two
 * routes: Lua numbers are checked as doubles, while strings and LuaJIT cdata are turned into text
 * and go through ParseInteger, and both routes end in a 64-bit pattern with negatives in two's
 * complement. The push functions go the other way, and the "#" strings they write are accepted
 * again by ParseInteger. The functions share no state.
 */
#include "script/pb/PbValue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace halvor::pb {
namespace {

constexpr int kLuaTypeCdata = 10; // LuaJIT's type tag of FFI values

int Digit(char c, int base) {
    int d = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : 99;
    // The 99 for other characters is above any base used here, so they are refused by the same
    // test as a digit too big for the base, such as '8' in octal.
    return d < base ? d : -1;
}

bool FitsSigned(bool negative, uint64_t magnitude, uint64_t limit) { // limit: the largest magnitude of positives
    // Two's complement has one more negative value than positive: with limit 2147483647,
    // -2147483648 fits and 2147483648 does not.
    return negative ? magnitude <= limit + 1 : magnitude <= limit;
}

} // namespace

bool ParseInteger(std::string_view text, IntRange range, uint64_t& out) {
    // The prefixes are taken in a fixed order, '#', then a sign, then 0x, so "#-0x10" parses and
    // "-#16" does not.
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // Requiring more than two characters leaves a bare "0x" to the decimal path, where the 'x' is
    // refused.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return false;
    uint64_t magnitude = 0;
    for (char c : text) {
        int d = Digit(c, base);
        if (d < 0) return false;
        // Tests before multiplying, since the product would wrap silently. At magnitude
        // 1844674407370955161 a final 5 still passes and gives UINT64_MAX; a 6 lowers the quotient
        // to 1844674407370955160 and is refused.
        if (magnitude > (UINT64_MAX - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) return false;
        magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
    // Unsigned subtraction wraps, so a magnitude of 1 turns into sixty-four one bits, the pattern
    // of -1.
    uint64_t bits = negative ? 0 - magnitude : magnitude;
    bool fits = true;
    switch (range) {
    case IntRange::Int32:
        // Unsigned hex text may use all 32 bits here, because it is read as a pattern. The cast
        // further down sign-extends it, so "0xFFFFFFFF" becomes -1.
        fits = base == 16 && !negative ? magnitude <= 0xFFFFFFFFu : FitsSigned(negative, magnitude, 0x7FFFFFFF);
        break;
    case IntRange::UInt32: fits = !negative && magnitude <= 0xFFFFFFFFu; break;
    case IntRange::Int64: fits = base == 16 || FitsSigned(negative, magnitude, INT64_MAX); break;
    case IntRange::UInt64: fits = base == 16 || !negative; break;
    }
    if (!fits) return false;
    if (range == IntRange::Int32 && base == 16 && !negative)
        bits = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(magnitude)));
    // out is written only on success; callers keep their old value otherwise.
    out = bits;
    return true;
}

bool ReadInteger(lua_State* L, int index, IntRange range, uint64_t& out, std::string& error) {
    int type = lua_type(L, index);
    if (type == LUA_TNUMBER) {
        double v = lua_tonumber(L, index);
        // NaN differs from itself and is refused here as well. Infinity passes this test and fails
        // the range check below.
        if (v != std::trunc(v)) {
            error = "integer expected, got a fraction";
            return false;
        }
        double lower = range == IntRange::Int32   ? -2147483648.0
                       : range == IntRange::Int64 ? -9223372036854775808.0
                                                  : 0.0;
        // The upper bounds are exclusive powers of two because these are exact as doubles, whereas
        // 2^63 - 1 and 2^64 - 1 are not.
        double upper = range == IntRange::Int32    ? 2147483648.0
                       : range == IntRange::UInt32 ? 4294967296.0
                       : range == IntRange::Int64  ? 9223372036854775808.0
                                                   : 18446744073709551616.0;
        // The largest 64-bit values decode to the double next to them, 2^63 or 2^64; they encode back as
        // the largest value.
        if (v == upper && (range == IntRange::Int64 || range == IntRange::UInt64)) {
            out = range == IntRange::Int64 ? static_cast<uint64_t>(INT64_MAX) : UINT64_MAX;
            return true;
        }
        if (!(v >= lower && v < upper)) {
            error = "integer out of range";
            return false;
        }
        // Converting a negative double straight to an unsigned type is undefined, so it goes
        // through int64_t. Values from 2^63 up need the direct conversion.
        out = v < 0 ? static_cast<uint64_t>(static_cast<int64_t>(v)) : static_cast<uint64_t>(v);
        return true;
    }
    std::string text;
    if (type == LUA_TSTRING) {
        size_t length;
        const char* s = lua_tolstring(L, index, &length);
        text.assign(s, length);
    } else if (type == kLuaTypeCdata) {
        // LuaJIT's tostring prints 64-bit cdata as digits with a suffix, such as 5LL or 5ULL.
        // index has to be absolute, as the function is already on the stack when the value is
        // copied.
        lua_getglobal(L, "tostring");
        lua_pushvalue(L, index);
        lua_call(L, 1, 1);
        // If the global tostring returns something other than a string, text stays empty and the
        // parse below fails.
        if (lua_type(L, -1) == LUA_TSTRING) text = lua_tostring(L, -1);
        lua_pop(L, 1);
        // ULL has to be tried first: "5ULL" also ends in LL, and cutting only that would leave
        // "5U".
        for (std::string_view suffix : {"ULL", "LL"})
            if (text.size() > suffix.size() && text.ends_with(suffix)) {
                text.resize(text.size() - suffix.size());
                break;
            }
    } else {
        error = std::string("integer expected, got ") + luaL_typename(L, index);
        return false;
    }
    if (ParseInteger(text, range, out)) return true;
    // Tell a number too large apart from text that is no number at all.
    uint64_t ignored;
    // Text that parses in either 64-bit range is a number the requested range excludes, such as
    // "-5" for UInt32. Digits too long even for 64 bits fail both parses and are recognised by
    // their characters.
    error = ParseInteger(text, IntRange::Int64, ignored) || ParseInteger(text, IntRange::UInt64, ignored) ||
                    (!text.empty() && text.find_first_not_of("#-+0123456789") == std::string::npos &&
                     text.find_first_of("0123456789") != std::string::npos)
                ? "integer out of range"
                : "integer expected, got \"" + text + "\"";
    return false;
}

void PushInt64(lua_State* L, int64_t value, Int64Mode mode) {
    // Number mode loses precision beyond 2^53, where a double can no longer hold each integer.
    if (mode == Int64Mode::Number || (value >= INT32_MIN && value <= UINT32_MAX)) {
        lua_pushnumber(L, static_cast<lua_Number>(value));
        return;
    }
    char text[32];
    // Hex mode prints a negative value as its bit pattern: -2147483649 becomes
    // "#0xffffffff7fffffff", which ParseInteger reads back to the same bits for Int64.
    int n = mode == Int64Mode::String
                ? std::snprintf(text, sizeof text, "#%lld", static_cast<long long>(value))
                : std::snprintf(text, sizeof text, "#0x%llx", static_cast<unsigned long long>(value));
    lua_pushlstring(L, text, static_cast<size_t>(n));
}

void PushUInt64(lua_State* L, uint64_t value, Int64Mode mode) {
    // 4294967295 is still pushed as a number; 4294967296 becomes "#4294967296" or "#0x100000000".
    if (mode == Int64Mode::Number || value <= UINT32_MAX) {
        lua_pushnumber(L, static_cast<lua_Number>(value));
        return;
    }
    char text[32];
    int n = std::snprintf(text, sizeof text, mode == Int64Mode::String ? "#%llu" : "#0x%llx",
                          static_cast<unsigned long long>(value));
    lua_pushlstring(L, text, static_cast<size_t>(n));
}

bool ReadNumber(lua_State* L, int index, double& out) {
    int type = lua_type(L, index);
    if (type == LUA_TNUMBER || (type == LUA_TSTRING && lua_isnumber(L, index))) {
        out = lua_tonumber(L, index);
        return true;
    }
    return false;
}

std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        char e = text[++i];
        switch (e) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        case 'x': {
            int value = 0, digits = 0;
            // At most two hex digits belong to the escape, so \x41B gives 'A' followed by a plain
            // 'B'.
            while (digits < 2 && i + 1 < text.size() && Digit(text[i + 1], 16) >= 0)
                value = value * 16 + Digit(text[++i], 16), ++digits;
            out += static_cast<char>(value);
            break;
        }
        default:
            // An octal escape takes up to three digits, the first being e itself: \1018 gives 'A'
            // (octal 101 is 65) and then '8'.
            if (e >= '0' && e <= '7') {
                int value = e - '0', digits = 1;
                while (digits < 3 && i + 1 < text.size() && Digit(text[i + 1], 8) >= 0)
                    value = value * 8 + Digit(text[++i], 8), ++digits;
                out += static_cast<char>(value);
            } else {
                out += e; // \\ \' \" \?
            }
        }
    }
    return out;
}

std::string ToHex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) out += ' ';
        // Without the cast to unsigned, a byte from 0x80 up could be negative and index outside
        // the digits. The bytes 01 AF come out as "01 AF".
        auto b = static_cast<uint8_t>(bytes[i]);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

} // namespace halvor::pb
