// Knuth's subtractive generator in one exact form, so a seed gives the same numbers on every device
// and on any peer that computes the same fights.
#pragma once
#include <array>
#include <cstdint>

namespace halvor {

class SubtractiveRandom {
public:
    explicit SubtractiveRandom(std::int32_t seed);
    // In [0, 1).
    double Sample();
    // From min inclusive to max exclusive.
    std::int32_t Next(std::int32_t min, std::int32_t max);

private:
    static constexpr std::int32_t M = 2147483647;
    static constexpr std::int32_t Seed = 161803398;

    std::array<std::int32_t, 56> state_{}; // entries 1 to 55 are used
    int first_ = 0;
    int second_ = 21;
};

} // namespace halvor
