// Random numbers for the scripts: casual ones from the shared generator, and the reproducible fight
// numbers that every client derives from the same seed.
#pragma once
#include <cstdint>
#include <string>

namespace halvor {

class RandomHelper {
public:
    // From min inclusive to max exclusive; min when the range is empty.
    static std::int32_t RangeInt(std::int32_t min, std::int32_t max);
    // 1000 draws in [0, 100000) from the subtractive generator, joined with ",".
    static std::string GetFightRange(std::int32_t seed);
};

} // namespace halvor
