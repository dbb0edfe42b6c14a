/*
 * Turns a seed into a table of 55 numbers and draws by subtracting one entry from another. Each
 * draw overwrites an entry, so results depend on how many draws came before.
 */
#include "app/SubtractiveRandom.h"

#include <cstdlib>
#include <limits>

namespace halvor {
namespace {

// Signed 32-bit subtraction that wraps: a seed above 161803398 makes the first state entry negative,
// and the generator's numbers depend on how that entry wraps later.
std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

} // namespace

SubtractiveRandom::SubtractiveRandom(std::int32_t seed) {
    // The smallest integer has no absolute value and is replaced by M. The sign is dropped, so 5
    // and -5 give the same sequence.
    const std::int32_t t = seed == std::numeric_limits<std::int32_t>::min() ? M : std::abs(seed);
    std::int32_t mj = Seed - t;
    state_[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so k visits 1 to 54 once each: 21, 42, 8 and so on.
        const int k = (21 * i) % 55;
        state_[k] = mk;
        mk = WrapSub(mj, mk);
        if (mk < 0) mk += M;
        mj = state_[k];
    }
    for (int round = 0; round < 4; ++round) {
        for (int i = 1; i < 56; ++i) {
            state_[i] = WrapSub(state_[i], state_[1 + (i + 30) % 55]);
            if (state_[i] < 0) state_[i] += M;
        }
    }
}

double SubtractiveRandom::Sample() {
    if (++first_ >= 56) first_ = 1;
    if (++second_ >= 56) second_ = 1;
    std::int32_t r = WrapSub(state_[first_], state_[second_]);
    // Keeps r below M, so that Sample stays below 1.
    if (r == M) --r;
    if (r < 0) r += M;
    state_[first_] = r;
    return r * (1.0 / M);
}

std::int32_t SubtractiveRandom::Next(std::int32_t min, std::int32_t max) {
    const std::int64_t range = std::int64_t{max} - min;
    return static_cast<std::int32_t>(min + static_cast<std::int64_t>(Sample() * static_cast<double>(range)));
}

} // namespace halvor
