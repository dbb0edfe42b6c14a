// Decimal rounding helpers for the scripts.
#pragma once

namespace halvor {

class MathUtils {
public:
    // num cut towards zero to cnt decimals (cnt is held to 0..9, the powers of ten a 32-bit integer holds).
    static double Truncate(double num, int cnt);
};

} // namespace halvor
