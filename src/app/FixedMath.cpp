/*
 * Computes on raw 64-bit integers with 16 fraction bits, so 1.5 is held as 98304. The Wrap helpers
 * at the top do the arithmetic that may overflow, and the public operations add the shift or
 * scaling that keeps the result at 16 fraction bits. Sums need no rescaling, products are shifted
 * down afterwards, and dividends are scaled up beforehand. Trig builds on these: Sin evaluates a
 * series, Cos goes from Sin through Sqrt, and Tan divides the two.
 */
#include "app/FixedMath.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace halvor {
namespace {

using u64 = std::uint64_t;
constexpr std::int64_t FractionMask = ~std::int64_t{0xFFFF};
// Four of these make 411772, two less than TwoPi, so the angles 411772 and 411773 fall into a
// quadrant numbered 4 in Sin.
constexpr std::int64_t QuarterTurn = 102943;

// Two's-complement wrapping, without the undefined behaviour of signed overflow.
std::int64_t WrapAdd(std::int64_t a, std::int64_t b) { return static_cast<std::int64_t>(u64(a) + u64(b)); }
std::int64_t WrapSub(std::int64_t a, std::int64_t b) { return static_cast<std::int64_t>(u64(a) - u64(b)); }
std::int64_t WrapMul(std::int64_t a, std::int64_t b) { return static_cast<std::int64_t>(u64(a) * u64(b)); }
std::int64_t WrapNeg(std::int64_t a) { return static_cast<std::int64_t>(0 - u64(a)); }
// b must not be 0. The one overflowing quotient (min / -1) wraps to min.
std::int64_t WrapDiv(std::int64_t a, std::int64_t b) { return b == -1 ? WrapNeg(a) : a / b; }

// std::from_chars takes a leading minus but no plus, hence the strip. The whole text must be
// consumed, so "12a" fails, as does a number beyond 64 bits.
bool ParseInt64(std::string_view text, std::int64_t& value) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc{} && ptr == end;
}

// floor(0.<digits> x 65536), exact for any number of digits: double the decimal fraction sixteen
// times and collect the carries out of it, one binary digit each.
std::int64_t FractionBits(std::string digits) {
    std::int64_t bits = 0;
    for (int i = 0; i < FixedMath::SHIFT_AMOUNT; ++i) {
        int carry = 0;
        for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
            const int doubled = (*it - '0') * 2 + carry;
            *it = static_cast<char>('0' + doubled % 10);
            carry = doubled / 10;
        }
        // For "75" the first doubling leaves "50" and carries 1, the second leaves "00" and
        // carries 1, and fourteen zeros follow: 49152, which is 0.75 x 65536.
        bits = bits * 2 + carry;
    }
    return bits;
}

double RoundAwayFromZero(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

} // namespace

std::int64_t FixedMath::Create(std::int32_t integer) { return std::int64_t{integer} * One; }

std::int64_t FixedMath::Create(float value) { return Create(static_cast<double>(value)); }

std::int64_t FixedMath::Create(double value) {
    const double scaled = value * OneD;
    // Not-a-number must be caught first: it fails both limit comparisons and would reach the cast,
    // which is undefined for it.
    if (std::isnan(scaled)) return 0;
    constexpr double Limit = 9223372036854775808.0; // 2^63
    // The largest 64-bit integer has no exact double, so the test is against 2^63 itself, with
    // equality included.
    if (scaled >= Limit) return std::numeric_limits<std::int64_t>::max();
    if (scaled <= -Limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(scaled);
}

std::int64_t FixedMath::Create(std::int64_t Numerator, std::int64_t Denominator) {
    if (Denominator == 0) return 0;
    // Scaling before the division keeps the fraction: 1 / 3 gives 65536 / 3 = 21845. A numerator
    // of 2^47 or more wraps in the scaling.
    return WrapDiv(WrapMul(Numerator, One), Denominator);
}

bool FixedMath::TryParse(std::string_view s, std::int64_t& result) {
    result = 0;
    const std::size_t dot = s.find('.');
    const std::string_view whole = s.substr(0, dot);
    std::int64_t integer = 0;
    // An empty whole part fails here, so ".5" is refused, just as "5." is refused below for its
    // empty fraction.
    if (!ParseInt64(whole, integer)) return false;
    if (dot == std::string_view::npos) {
        result = WrapMul(integer, One);
        return true;
    }

    const std::string_view fraction = s.substr(dot + 1);
    if (fraction.empty()) return false;
    for (char c : fraction)
        if (c < '0' || c > '9') return false; // also rejects a second "."

    // The text's sign covers the whole value, so "-0.5" is negative too.
    const bool negative = whole.front() == '-';
    // The fraction is added to the magnitude and the sign applied last. "-1.5" gives 65536 + 32768
    // = 98304, then -98304; adding to the signed integer would give -0.5.
    const std::int64_t magnitude = WrapAdd(WrapMul(Abs(integer), One), FractionBits(std::string(fraction)));
    result = negative ? WrapNeg(magnitude) : magnitude;
    return true;
}

std::int64_t FixedMath::Add(std::int64_t f1, std::int64_t f2) { return WrapAdd(f1, f2); }
std::int64_t FixedMath::Sub(std::int64_t f1, std::int64_t f2) { return WrapSub(f1, f2); }
// The raw product carries 32 fraction bits, and the shift drops 16 of them, rounding towards
// negative infinity. A product whose real value reaches 2^31 has already wrapped before the shift.
std::int64_t FixedMath::Mul(std::int64_t f1, std::int64_t f2) { return WrapMul(f1, f2) >> SHIFT_AMOUNT; }
std::int64_t FixedMath::Mul(std::int64_t f1, std::int32_t intr) { return WrapMul(f1, intr); }

std::int64_t FixedMath::Div(std::int64_t f1, std::int64_t f2) {
    if (f2 == 0) return 0;
    return WrapDiv(WrapMul(f1, One), f2);
}

std::int64_t FixedMath::Remainder(std::int64_t f1, std::int64_t f2) {
    if (f2 == 0) return f1;
    // Dividing the smallest 64-bit integer by -1 overflows even for the remainder, which is 0 for
    // any f1 anyway.
    if (f2 == -1) return 0;
    return f1 % f2;
}

std::int64_t FixedMath::Sqrt(std::int64_t f1) {
    // The series below would divide by zero for -1 and -2 and give nonsense for other negatives.
    if (f1 <= 0) return 0;
    // Newton's method for the integer root starts at or above the root and falls until a step no
    // longer lowers n.
    std::int64_t n = (f1 >> 1) + 1;
    for (;;) {
        const std::int64_t next = (f1 / n + n) >> 1;
        if (next >= n) break;
        n = next;
    }
    // The root of the raw value lacks a factor of 256, the root of 65536. For 4.0, raw 262144, n
    // ends at 512 and the result is 131072, or 2.0. Results are therefore multiples of 1/256.
    return n * 256;
}

// The smallest 64-bit integer has no positive counterpart and stays negative.
std::int64_t FixedMath::Abs(std::int64_t f1) { return f1 < 0 ? WrapNeg(f1) : f1; }

std::int64_t FixedMath::Truncate(std::int64_t f1) { return f1 & FractionMask; }
// Adding one less than Half sends exact halves down: 98304 + 32767 = 131071 is masked to 65536, so
// 1.5 becomes 1.
std::int64_t FixedMath::Round(std::int64_t f1) { return WrapAdd(f1, Half - 1) & FractionMask; }
std::int64_t FixedMath::Ceil(std::int64_t f1) { return WrapAdd(f1, One - 1) & FractionMask; }

std::int64_t FixedMath::Lerp(std::int64_t from, std::int64_t to, std::int64_t t) {
    if (t >= One) return to;
    if (t < 1) return from;
    // The weights add up to One, and shifting once after the sum loses less than rounding each
    // product.
    return WrapAdd(WrapMul(One - t, from), WrapMul(t, to)) >> SHIFT_AMOUNT;
}

std::int64_t FixedMath::MoveTowards(std::int64_t from, std::int64_t to, std::int64_t maxAmount) {
    // Min and Max stop the step at the target, so it is never overshot.
    if (from < to) return Min(WrapAdd(from, maxAmount), to);
    if (from > to) return Max(WrapSub(from, maxAmount), to);
    return from;
}

std::int64_t FixedMath::Normalized(std::int64_t f1, std::int64_t range) {
    if (range <= 0) return f1; // no such interval; adding a non-positive range would never end
    // The same value as adding `range` until f1 is not negative, without the loop.
    const std::int64_t r = f1 % range;
    // The remainder lies strictly between -range and range, so one addition is enough: -90 with
    // range 360 gives 270.
    return r < 0 ? r + range : r;
}

std::int32_t FixedMath::ToInt(std::int64_t f1) { return static_cast<std::int32_t>(f1 >> SHIFT_AMOUNT); }
std::int32_t FixedMath::RoundToInt(std::int64_t f1) {
    return static_cast<std::int32_t>(WrapAdd(f1, Half - 1) >> SHIFT_AMOUNT);
}
std::int32_t FixedMath::CeilToInt(std::int64_t f1) {
    return static_cast<std::int32_t>(WrapAdd(f1, One - 1) >> SHIFT_AMOUNT);
}

double FixedMath::ToDouble(std::int64_t f1) { return static_cast<double>(f1) * (1.0 / OneD); }
float FixedMath::ToFloat(std::int64_t f1) { return static_cast<float>(ToDouble(f1)); }
double FixedMath::ToFormattedDouble(std::int64_t f1) { return RoundAwayFromZero(ToDouble(f1), 2); }
// Four decimals are coarser than the raw step of about 0.000015, so parsing this text need not
// restore f1.
std::string FixedMath::GetString(std::int64_t f1) { return fmt::format("{}", RoundAwayFromZero(ToDouble(f1), 4)); }

std::int64_t FixedMath::Trig::Sin(std::int64_t theta) {
    std::int64_t angle = theta % TwoPi;
    if (angle < 0) angle += TwoPi;
    const std::int64_t quadrant = ((angle * One) / QuarterTurn) >> SHIFT_AMOUNT;
    const std::int64_t r = angle % QuarterTurn;
    // Odd quadrants run back from the peak, so the angle is mirrored: 150000 lies in quadrant 1
    // with r = 47057 and x = 55886.
    const std::int64_t x = (quadrant == 1 || quadrant == 3) ? QuarterTurn - r : r;

    const std::int64_t x2 = Mul(x, x);
    const std::int64_t x3 = Mul(x2, x);
    const std::int64_t x5 = Mul(x3, x2);
    const std::int64_t x7 = Mul(x5, x2);
    // The divisors are 3!, 5! and 7!. At a quarter turn the sum is 65527, slightly under One.
    const std::int64_t value = x - x3 / 6 + x5 / 120 - x7 / 5040;
    return quadrant >= 2 ? -value : value;
}

// Uses cos² = 1 - sin², which loses the sign and inherits the 1/256 steps of Sqrt.
std::int64_t FixedMath::Trig::SinToCos(std::int64_t sin) { return Sqrt(One - Mul(sin, sin)); }
std::int64_t FixedMath::Trig::Cos(std::int64_t theta) { return SinToCos(Sin(theta)); }
std::int64_t FixedMath::Trig::Tan(std::int64_t theta) { return Div(Sin(theta), Cos(theta)); }

} // namespace halvor
