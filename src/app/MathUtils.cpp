/*
 * Scales the number up, drops the fraction and scales back, so -1.29 becomes -1.2.
 */
#include "app/MathUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace halvor {

double MathUtils::Truncate(double num, int cnt) {
    const auto power = static_cast<std::int32_t>(std::pow(10.0, std::clamp(cnt, 0, 9)));
    return std::trunc(power * num) / power;
}

} // namespace halvor
