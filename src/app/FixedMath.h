// Fixed-point arithmetic for reproducible fights: a signed 64-bit integer holding the value x 65536.
// Every client and peer must get the same bits, so all arithmetic wraps on overflow like the
// integers it is made of, and nothing saturates except the conversions from floating point.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace halvor {

class FixedMath {
public:
    static constexpr int SHIFT_AMOUNT = 16;
    static constexpr std::int64_t One = 65536;
    static constexpr std::int64_t Half = 32768;
    static constexpr float OneF = 65536.0f;
    static constexpr double OneD = 65536.0;
    static constexpr std::int64_t Pi = 205887;
    static constexpr std::int64_t TwoPi = 411774;
    static constexpr std::int64_t MaxFixedNumber = 140737488355327;  // 2^47 - 1
    static constexpr std::int64_t MinFixedNumber = -140737488355328; // -2^47
    static constexpr std::int64_t TenDegrees = 11377;
    static constexpr std::int64_t Epsilon = 64;

    static std::int64_t Create(std::int32_t integer);
    // Truncated towards zero; saturates at the 64-bit limits (not-a-number gives 0).
    static std::int64_t Create(float value);
    static std::int64_t Create(double value);
    // Numerator / Denominator; a zero denominator gives 0.
    static std::int64_t Create(std::int64_t Numerator, std::int64_t Denominator);
    // "I" or "I.F" in decimal; false with result 0 otherwise.
    static bool TryParse(std::string_view s, std::int64_t& result);

    static std::int64_t Add(std::int64_t f1, std::int64_t f2);
    static std::int64_t Sub(std::int64_t f1, std::int64_t f2);
    static std::int64_t Mul(std::int64_t f1, std::int64_t f2);
    // By a plain integer, not a fixed-point number.
    static std::int64_t Mul(std::int64_t f1, std::int32_t intr);
    // A zero divisor gives 0.
    static std::int64_t Div(std::int64_t f1, std::int64_t f2);
    // The sign follows f1; a zero divisor gives f1.
    static std::int64_t Remainder(std::int64_t f1, std::int64_t f2);
    static std::int64_t Mod(std::int64_t f1, std::int64_t f2) { return Remainder(f1, f2); }
    // Negative values have no root here and give 0.
    static std::int64_t Sqrt(std::int64_t f1);
    static std::int64_t Abs(std::int64_t f1);
    static bool AbsMoreThan(std::int64_t f1, std::int64_t f2) { return Abs(f1) > f2; }
    static bool AbsLessThan(std::int64_t f1, std::int64_t f2) { return Abs(f1) < f2; }

    // Both clear the fraction bits, so both round towards negative infinity.
    static std::int64_t Truncate(std::int64_t f1);
    static std::int64_t Floor(std::int64_t f1) { return Truncate(f1); }
    // Nearest whole number; exact halves round down.
    static std::int64_t Round(std::int64_t f1);
    static std::int64_t Ceil(std::int64_t f1);

    static std::int64_t Lerp(std::int64_t from, std::int64_t to, std::int64_t t);
    static std::int64_t Min(std::int64_t f1, std::int64_t f2) { return f1 < f2 ? f1 : f2; }
    static std::int64_t Max(std::int64_t f1, std::int64_t f2) { return f1 > f2 ? f1 : f2; }
    static std::int64_t Min(std::int64_t f1, std::int64_t f2, std::int64_t f3, std::int64_t f4) {
        return Min(Min(f1, f2), Min(f3, f4));
    }
    static std::int64_t Max(std::int64_t f1, std::int64_t f2, std::int64_t f3, std::int64_t f4) {
        return Max(Max(f1, f2), Max(f3, f4));
    }
    static std::int64_t Clamp(std::int64_t f1, std::int64_t min, std::int64_t max) {
        return f1 < min ? min : Min(f1, max);
    }
    // Within Epsilon of zero.
    static bool EqualZero(std::int64_t f1) { return -Epsilon <= f1 && f1 <= Epsilon; }
    // Further than Epsilon from zero: exactly the values EqualZero rejects.
    static bool MoreThanEpsilon(std::int64_t f1) { return !EqualZero(f1); }
    static std::int64_t MoveTowards(std::int64_t from, std::int64_t to, std::int64_t maxAmount);
    // f1 brought into [0, range); a range that is not positive leaves f1 as it is.
    static std::int64_t Normalized(std::int64_t f1, std::int64_t range);
    static std::int32_t Sign(std::int64_t f1) { return f1 > 0 ? 1 : f1 < 0 ? -1 : 0; }

    // The floor, as a 32-bit integer.
    static std::int32_t ToInt(std::int64_t f1);
    static std::int32_t RoundToInt(std::int64_t f1);
    static std::int32_t CeilToInt(std::int64_t f1);
    static double ToDouble(std::int64_t f1);
    static float ToFloat(std::int64_t f1);
    static float ToPreciseFloat(std::int64_t f1) { return ToFloat(f1); }
    // Rounded to 2 decimals, halves away from zero.
    static double ToFormattedDouble(std::int64_t f1);
    // Rounded to 4 decimals, halves away from zero, as the shortest text that reads back the same.
    static std::string GetString(std::int64_t f1);

    class Trig {
    public:
        // A seventh-order series on the angle folded into the first quadrant.
        static std::int64_t Sin(std::int64_t theta);
        // From the sine, so never negative.
        static std::int64_t Cos(std::int64_t theta);
        static std::int64_t SinToCos(std::int64_t sin);
        // A zero cosine gives 0, as any fixed-point division by zero does.
        static std::int64_t Tan(std::int64_t theta);
    };
};

} // namespace halvor
