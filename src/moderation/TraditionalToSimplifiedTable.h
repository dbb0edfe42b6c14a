// Traditional-to-simplified Chinese folding for the block U+4E00..U+9FA5, one code unit for one.
// The entries are generated from the Unicode Han database by tools/content/gen_t2s.py.
#pragma once
#include <cstddef>

namespace halvor {

class TraditionalToSimplifiedTable {
public:
    static constexpr char16_t First = 0x4E00;
    static constexpr char16_t Last = 0x9FA5;
    static constexpr std::size_t Size = Last - First + 1; // 20,902

    // Simplified form of `c` when `c` lies in [First, Last]; `c` itself elsewhere.
    static char16_t Convert(char16_t c) { return c >= First && c <= Last ? Entries[c - First] : c; }

    static const char16_t Entries[Size + 1]; // NUL-terminated
};

} // namespace halvor
