/*
 * Serves two separate sources: RangeInt advances the shared generator, while GetFightRange builds
 * its own from the seed and leaves the shared one untouched.
 */
#include "app/RandomHelper.h"

#include "app/SharedRandom.h"
#include "app/SubtractiveRandom.h"

namespace halvor {

std::int32_t RandomHelper::RangeInt(std::int32_t min, std::int32_t max) {
    if (max <= min) return min;
    // The distribution includes both ends, hence max - 1.
    return std::uniform_int_distribution<std::int32_t>(min, max - 1)(SharedRandom::Generator());
}

std::string RandomHelper::GetFightRange(std::int32_t seed) {
    constexpr int Count = 1000;
    SubtractiveRandom random(seed);
    std::string text;
    text.reserve(Count * 6);
    for (int i = 0; i < Count; ++i) {
        if (i > 0) text += ',';
        text += std::to_string(random.Next(0, 100000));
    }
    return text;
}

} // namespace halvor
