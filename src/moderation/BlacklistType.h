// Category bits of a sensitive word; a query counts a word only if the word carries every bit asked.
#pragma once
#include <cstdint>

namespace halvor {

enum class BlacklistType : std::int32_t {
    None = 0,
    Level01 = 1 << 0,
    Level02 = 1 << 1,
    Level03 = 1 << 2,
    Level04 = 1 << 3,
    Level05 = 1 << 4,
    Level06 = 1 << 5,
    Level07 = 1 << 6,
    Level08 = 1 << 7,
    Level09 = 1 << 8,
    Level10 = 1 << 9,
    Level11 = 1 << 10,
    Level12 = 1 << 11,
    Level13 = 1 << 12,
    Level14 = 1 << 13,
    Level15 = 1 << 14,
    Level16 = 1 << 15,
    Level17 = 1 << 16,
    Level18 = 1 << 17,
    Level19 = 1 << 18,
    Level20 = 1 << 19,
    Level21 = 1 << 20,
    Level22 = 1 << 21,
    Level23 = 1 << 22,
    Level24 = 1 << 23,
    Level25 = 1 << 24,
    Level26 = 1 << 25,
    Level27 = 1 << 26,
    Level28 = 1 << 27,
    Level29 = 1 << 28,
    Level30 = 1 << 29,
    Level31 = 1 << 30,
    All = 0x7FFFFFFF,
};

} // namespace halvor
