// The scripts' small helpers: dates, identifiers, both random sources, fixed-point arithmetic bit for
// bit, decimal cutting, the roll-off conversion and the float tween on the frame clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/DateUtils.h"
#include "app/FixedMath.h"
#include "app/IdUtils.h"
#include "app/MathUtils.h"
#include "app/RandomHelper.h"
#include "app/ToolsUtil.h"
#include "app/TweenRunner.h"
#include "engine/scene/Player.h"

using namespace halvor;
using FM = FixedMath;

namespace {

// The two ends of the 64-bit range. The fixed-point tests use them where a result must saturate,
// wrap or still compare correctly.
constexpr std::int64_t I64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t I64Min = std::numeric_limits<std::int64_t>::min();

// Runs a test in a fixed zone, UTC+8 with no daylight saving, and puts the old zone back.
class ChinaTime : public ::testing::Test {
protected:
    // Runs before each test of the fixture. The old zone is read first, because setenv replaces
    // it.
    void SetUp() override {
        // The text is copied into a string at once, since the pointer from getenv may go stale
        // when setenv changes the variable.
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        // POSIX counts zone offsets westwards, so the minus sign puts local time ahead of UTC:
        // stamp 0 reads as 08:00.
        setenv("TZ", "CST-8", 1);
        // Makes the C library take up the new TZ value; the environment change alone need not
        // reach its local-time functions.
        tzset();
    }
    // GoogleTest calls this even when an assertion in the test body failed, so the zone does not
    // leak into later tests.
    void TearDown() override {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set at all. That differs from a TZ set to an empty text, and TearDown
    // has to tell the two apart.
    std::optional<std::string> saved_;
};

} // namespace

// Stamps are passed as floats, whose neighbours near 1.5e9 lie 128 seconds apart. 1.5e9 is 128 x
// 11718750, so it is held exactly and the round trip can be compared without a tolerance.
TEST_F(ChinaTime, StampsConvertToLocalDatesAndBack) {
    EXPECT_EQ(DateUtils::GetUnixStampDateStr(0), "1970/01/01 08:00:00");
    EXPECT_EQ(DateUtils::GetUnixStampDateStr(1.5e9f), "2017/07/14 10:40:00");
    EXPECT_EQ(DateUtils::DateToUnixStamp(DateUtils::UnixStampToDate(1.5e9f)), 1.5e9);
    EXPECT_EQ(DateUtils::DateToUnixStamp(DateUtils::UnixStampToDate(-3600)), 0); // before 1970
    EXPECT_EQ(DateUtils::DateToUnixStamp(DateUtils::UnixStampToDate(0)), 0);

    // The two clock readings are taken at different moments and time() drops the fraction, hence
    // the two seconds of leeway.
    const double now = DateUtils::GetUnixStampNow();
    EXPECT_NEAR(now, static_cast<double>(std::time(nullptr)), 2.0);
    // The text changes with the clock, so just its length is checked: yyyy/MM/dd is 10 characters,
    // the space 1 and HH:mm:ss 8.
    EXPECT_EQ(DateUtils::GetCurDateTimeStr().size(), 19u);
}

TEST_F(ChinaTime, DaysOfWeekAndMinuteArithmetic) {
    EXPECT_EQ(DateUtils::GetCurDayOfWeek(0), 4);           // a Thursday
    EXPECT_EQ(DateUtils::GetCurDayOfWeek(3 * 86400.f), 0); // Sunday
    // 57600 seconds are 16 hours; with the zone's 8 that makes 24, the first moment of 2 January.
    // A weekday taken from UTC would give 4 here.
    EXPECT_EQ(DateUtils::GetCurDayOfWeek(57600.f), 5);     // Friday 00:00 local, still Thursday in UTC

    const auto thursday = DateUtils::UnixStampToDate(0);
    // The result is in minutes from the given date. The day offset is target day - current day + 7
    // x weeks: 1 - 4 + 7 = 4 days of 1440 minutes. Weeks start on Sunday, so day 0 of the same
    // week lies four days back.
    EXPECT_EQ(DateUtils::GetWeekUpOfDate(thursday, 1, 1), 4 * 1440.0); // next week's Monday
    EXPECT_EQ(DateUtils::GetWeekUpOfDate(thursday, 4, 0), 0.0);
    EXPECT_EQ(DateUtils::GetWeekUpOfDate(thursday, 0, 0), -4 * 1440.0);

    struct Case {
        float now, next;
        std::int32_t minutes;
    };
    // Seconds are turned into whole minutes by rounding down, not towards zero: 90 seconds forward
    // are 1.5 and give 1, 90 seconds back are -1.5 and give -2.
    for (Case c : {Case{0, 90, 1}, Case{90, 0, -2}, Case{0, 59, 0}, Case{0, 60, 1}, Case{60, 0, -1}})
        EXPECT_EQ(DateUtils::GetDuringTime(c.now, c.next), c.minutes) << c.now << " -> " << c.next;
    // A stamp far past the calendar must not overflow on the way: the minute count stops at the
    // largest 32-bit value, and the date made from it still converts back to a late stamp.
    EXPECT_EQ(DateUtils::GetDuringTime(0, std::numeric_limits<float>::max()), std::numeric_limits<std::int32_t>::max());
    EXPECT_GT(DateUtils::DateToUnixStamp(DateUtils::UnixStampToDate(std::numeric_limits<float>::max())), 8.9e9);
}

// The GUID is 32 hex digits without dashes. Digit 12 carries the version, and digit 16 the
// variant, whose top two bits are 10, which leaves 8, 9, a or b.
TEST(IdUtilsTest, GuidsAreVersionFourInLowerCaseHex) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string guid = IdUtils::GetNewGuid();
        // Fatal on purpose: the checks below index positions 12 and 16, which a shorter text might
        // not have.
        ASSERT_EQ(guid.size(), 32u);
        EXPECT_EQ(guid.find_first_not_of("0123456789abcdef"), std::string::npos) << guid;
        EXPECT_EQ(guid[12], '4') << guid;
        EXPECT_NE(std::string("89ab").find(guid[16]), std::string::npos) << guid;
        seen.insert(guid);
    }
    // The set drops duplicates, so 50 entries mean that no GUID came twice.
    EXPECT_EQ(seen.size(), 50u);
    EXPECT_NE(IdUtils::GetNewUintId(), IdUtils::GetNewUintId());
}

// The upper bound is excluded, so 5 to 8 can give 5, 6 and 7. With uniform draws, the chance that
// 300 of them miss a given value is (2/3)^300, so the count of three is a steady check.
TEST(RandomHelperTest, RangeIntStaysInItsHalfOpenRange) {
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        const int v = RandomHelper::RangeInt(5, 8);
        ASSERT_GE(v, 5);
        ASSERT_LT(v, 8);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 3u);
    // An empty or reversed range is not an error; the lower bound, the first argument, comes back.
    EXPECT_EQ(RandomHelper::RangeInt(4, 4), 4);
    EXPECT_EQ(RandomHelper::RangeInt(9, 1), 9);
}

// Pins the exact sequence for known seeds, so any change to the generator or to the scaling shows
// up. For seed 0 the first draw is 1559595546 x 100000 / 2147483647 = 72624.3, cut to 72624.
TEST(RandomHelperTest, FightNumbersAreTheSubtractiveGeneratorsToTheBit) {
    // The generator's first integers for seed 0 are 1559595546, 1755192844, 1649316166 and for seed 1
    // 534011718, 237820880, 1002897798; a draw below 100000 scales them by 100000 / (2^31 - 1).
    EXPECT_EQ(RandomHelper::GetFightRange(0).substr(0, 18), "72624,81732,76802,");
    // The 18 characters cover three five-digit numbers with their commas; the last comma shows
    // that the third number ends there.
    EXPECT_EQ(RandomHelper::GetFightRange(1).substr(0, 18), "24866,11074,46701,");

    const std::string text = RandomHelper::GetFightRange(20261222);
    // 999 commas with none at the end make 1000 numbers.
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), 999);
    EXPECT_NE(text.back(), ',');
    // The list depends on the seed alone: the same seed repeats it, and a neighbouring seed gives
    // another.
    EXPECT_EQ(text, RandomHelper::GetFightRange(20261222));
    EXPECT_NE(text, RandomHelper::GetFightRange(20261223));
    EXPECT_EQ(text.find_first_not_of("0123456789,"), std::string::npos);
    std::size_t start = 0;
    // Walks the list piece by piece. The last number has no comma after it, so its end is the
    // text's length, and start then moves one past that and ends the loop.
    while (start < text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const long value = std::stol(text.substr(start, end - start));
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 100000);
        start = end + 1;
    }

    // A seed and its negation agree, and the most negative seed counts as the largest one.
    EXPECT_EQ(RandomHelper::GetFightRange(-1), RandomHelper::GetFightRange(1));
    // -2^31 has no positive counterpart in 32 bits, so it cannot simply be negated like -1 above.
    EXPECT_EQ(RandomHelper::GetFightRange(std::numeric_limits<std::int32_t>::min()),
              RandomHelper::GetFightRange(std::numeric_limits<std::int32_t>::max()));
}

// A fixed-point number is an int64 holding the value times 65536. One argument is converted, while
// two int64 arguments are a numerator and a denominator; the explicit int64 types select that
// form.
TEST(FixedMathTest, CreationFromIntegersFloatsAndFractions) {
    EXPECT_EQ(FM::Create(3), 3 * 65536);
    EXPECT_EQ(FM::Create(-2), -131072);
    EXPECT_EQ(FM::Create(1.5), 98304);
    EXPECT_EQ(FM::Create(-1.5f), -98304);
    EXPECT_EQ(FM::Create(1.0 / 65536 * 0.99), 0); // truncates towards zero
    // -1.5 raw units become -1. Rounding down would give -2.
    EXPECT_EQ(FM::Create(-1.0 / 65536 * 1.5), -1);
    // Values too large for the raw type stop at its ends, and NaN becomes 0, because casting
    // either straight to an integer is undefined in C++.
    EXPECT_EQ(FM::Create(1e30), I64Max);
    EXPECT_EQ(FM::Create(-1e30f), I64Min);
    EXPECT_EQ(FM::Create(std::nan("")), 0);
    // 65536 / 3 = 21845.33, cut to 21845; the negative fraction is cut towards zero as well, and a
    // zero denominator gives 0.
    EXPECT_EQ(FM::Create(std::int64_t{1}, std::int64_t{3}), 21845);
    EXPECT_EQ(FM::Create(std::int64_t{-1}, std::int64_t{3}), -21845);
    EXPECT_EQ(FM::Create(std::int64_t{5}, std::int64_t{0}), 0);
}

// Digits are needed on both sides of a point, and a sign may stand just in front. Fractions are
// cut, not rounded: 0.1 x 65536 = 6553.6 gives 6553, and a long run of nines stays at 65535. In
// "-0.5" the sign must survive a whole part of 0.
TEST(FixedMathTest, TryParseReadsDecimalText) {
    struct Case {
        const char* text;
        bool ok;
        std::int64_t raw;
    };
    const Case cases[] = {
        {"2.25", true, 147456}, {"3", true, 196608},
        {"-1.5", true, -98304}, {"-0.5", true, -32768},
        {"+4", true, 262144},   {"0.1", true, 6553},
        {"-7", true, -458752},  {"0.99999999999999999999999999", true, 65535},
        {"1.2.3", false, 0},    {"abc", false, 0},
        {"1.x", false, 0},      {"", false, 0},
        {"1.", false, 0},       {".5", false, 0},
        {"-.5", false, 0},      {"1.-5", false, 0},
        {" 1", false, 0},       {"99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        // A start value that no case expects, so the check on a rejected text proves that the
        // result was overwritten with 0 and not left alone.
        std::int64_t result = 12345;
        EXPECT_EQ(FM::TryParse(c.text, result), c.ok) << c.text;
        EXPECT_EQ(result, c.raw) << c.text;
    }
}

// Overflow wraps modulo 2^64, and a zero divisor has a set result, so no input stops the program
// or depends on undefined behaviour.
TEST(FixedMathTest, ArithmeticWrapsAndDivisionByZeroIsDefined) {
    EXPECT_EQ(FM::Mul(FM::Create(1.5), FM::Create(-2.0)), FM::Create(-3));
    // A plain integer factor carries no scale, so this overload needs no shift back by 16 bits.
    EXPECT_EQ(FM::Mul(FM::Create(2.5), 3), FM::Create(7.5)); // by a plain integer
    EXPECT_EQ(FM::Div(FM::Create(1), FM::Create(3)), 21845);
    EXPECT_EQ(FM::Div(FM::Create(-1), FM::Create(3)), -21845);
    EXPECT_EQ(FM::Div(FM::Create(7), 0), 0);
    // Remainder and Mod take the sign of the dividend, not of the divisor: -7 by 3 leaves -1, and
    // 7 by -3 leaves 1.
    EXPECT_EQ(FM::Remainder(FM::Create(-7), FM::Create(3)), FM::Create(-1));
    EXPECT_EQ(FM::Mod(FM::Create(7), FM::Create(-3)), FM::Create(1));
    EXPECT_EQ(FM::Mod(FM::Create(7), 0), FM::Create(7));
    // The true answer is 0, but a bare % on this pair overflows inside the division and can trap
    // on common processors.
    EXPECT_EQ(FM::Mod(I64Min, -1), 0);

    EXPECT_EQ(FM::Add(I64Max, 1), I64Min);
    EXPECT_EQ(FM::Sub(I64Min, 1), I64Max);
    // Each factor is 2^47 raw. The product is a multiple of 2^64, so its low 64 bits are 0 before
    // the shift.
    EXPECT_EQ(FM::Mul(FM::MaxFixedNumber + 1, FM::MaxFixedNumber + 1), 0); // 2^94 wraps to 0
    EXPECT_EQ(FM::Abs(I64Min), I64Min);
    EXPECT_EQ(FM::Div(FM::MinFixedNumber, -1), I64Min); // -2^63 / -1 wraps instead of trapping
    EXPECT_EQ(FM::Create(I64Min, std::int64_t{-1}), 0); // the numerator wraps to 0 first
}

// Truncate goes down, not towards zero, which makes it equal to Floor: -1.5 gives -2. Round sends
// an exact half down too, so 1.5 gives 1 and -0.5 gives -1, while 2.75 gives 3.
TEST(FixedMathTest, RoundingTable) {
    struct Case {
        double value;
        std::int64_t truncate, round, ceil;
        std::int32_t toInt, roundToInt, ceilToInt;
    };
    // The values are whole quarters, which 16 fraction bits hold exactly, so Create adds no error
    // of its own to the roundings.
    const Case cases[] = {
        {0.5, 0, 0, 1, 0, 0, 1},      {1.5, 1, 1, 2, 1, 1, 2},         {-1.5, -2, -2, -1, -2, -2, -1},
        {-0.5, -1, -1, 0, -1, -1, 0}, {2.25, 2, 2, 3, 2, 2, 3},        {2.75, 2, 3, 3, 2, 3, 3},
        {3.0, 3, 3, 3, 3, 3, 3},      {-2.25, -3, -2, -2, -3, -2, -2},
    };
    for (const Case& c : cases) {
        const std::int64_t f = FM::Create(c.value);
        EXPECT_EQ(FM::Truncate(f), FM::Create(static_cast<std::int32_t>(c.truncate))) << c.value;
        EXPECT_EQ(FM::Floor(f), FM::Truncate(f)) << c.value;
        EXPECT_EQ(FM::Round(f), FM::Create(static_cast<std::int32_t>(c.round))) << c.value;
        EXPECT_EQ(FM::Ceil(f), FM::Create(static_cast<std::int32_t>(c.ceil))) << c.value;
        EXPECT_EQ(FM::ToInt(f), c.toInt) << c.value;
        EXPECT_EQ(FM::RoundToInt(f), c.roundToInt) << c.value;
        EXPECT_EQ(FM::CeilToInt(f), c.ceilToInt) << c.value;
    }
}

TEST(FixedMathTest, ComparisonsAndRanges) {
    const std::int64_t one = FM::One, two = FM::Create(2), ten = FM::Create(10);
    // The factor is itself fixed-point and is held between 0 and One: -5 counts as 0, and three
    // times One counts as One.
    EXPECT_EQ(FM::Lerp(0, ten, FM::Half), FM::Create(5));
    EXPECT_EQ(FM::Lerp(two, ten, 0), two);
    EXPECT_EQ(FM::Lerp(two, ten, -5), two);
    EXPECT_EQ(FM::Lerp(two, ten, FM::One), ten);
    EXPECT_EQ(FM::Lerp(two, ten, 3 * FM::One), ten);
    EXPECT_EQ(FM::Lerp(0, ten, 1), 10); // the smallest step: (1 x 10 x 65536) >> 16

    EXPECT_EQ(FM::Min(two, -one), -one);
    EXPECT_EQ(FM::Max(two, ten, -one, one), ten);
    EXPECT_EQ(FM::Min(two, ten, -one, one), -one);
    EXPECT_EQ(FM::Clamp(ten, one, two), two);
    EXPECT_EQ(FM::Clamp(-ten, one, two), one);
    EXPECT_EQ(FM::Clamp(one, one, two), one);
    EXPECT_TRUE(FM::AbsMoreThan(-ten, two));
    EXPECT_FALSE(FM::AbsLessThan(-ten, two));

    // The band around zero includes both ends: raw -64 to 64, at most 64 / 65536 or about 0.00098,
    // counts as zero.
    for (std::int64_t raw : {-64L, 0L, 64L}) {
        EXPECT_TRUE(FM::EqualZero(raw)) << raw;
        EXPECT_FALSE(FM::MoreThanEpsilon(raw)) << raw;
    }
    // The minimum matters here. Its Abs is still negative, so comparing Abs with the epsilon would
    // take the most negative number for a tiny one.
    for (std::int64_t raw : {std::int64_t{-65}, std::int64_t{65}, I64Min, I64Max}) {
        EXPECT_FALSE(FM::EqualZero(raw)) << raw;
        EXPECT_TRUE(FM::MoreThanEpsilon(raw)) << raw;
    }

    // The step is a largest distance, not a fixed one: from 10 towards 0 by 3 gives 7, but from 1
    // towards 2 by 5 stops at 2 and does not overshoot.
    EXPECT_EQ(FM::MoveTowards(0, ten, FM::Create(3)), FM::Create(3));
    EXPECT_EQ(FM::MoveTowards(ten, 0, FM::Create(3)), FM::Create(7));
    EXPECT_EQ(FM::MoveTowards(one, two, FM::Create(5)), two);
    EXPECT_EQ(FM::MoveTowards(two, two, one), two);

    // Brings the value into the range from 0 up to, but not including, the second argument: minus
    // one becomes a full turn less one, and an exact multiple becomes 0.
    EXPECT_EQ(FM::Normalized(-one, FM::TwoPi), FM::TwoPi - one);
    EXPECT_EQ(FM::Normalized(3 * FM::TwoPi + 5, FM::TwoPi), 5);
    EXPECT_EQ(FM::Normalized(-3 * FM::TwoPi, FM::TwoPi), 0);
    // 2^63 leaves 1 when divided by 7, so its negative leaves -1, which is moved up by 7 to 6.
    EXPECT_EQ(FM::Normalized(I64Min, 7), 6); // no loop of 2^60 additions
    // A range of zero has nothing to wrap into, so the value comes back unchanged.
    EXPECT_EQ(FM::Normalized(-one, 0), -one);

    EXPECT_EQ(FM::Sign(-5), -1);
    EXPECT_EQ(FM::Sign(0), 0);
    EXPECT_EQ(FM::Sign(I64Max), 1);
}

// The root of raw / 65536, scaled again by 65536, is the root of raw times 256. The integer root
// is taken first, so results are multiples of 256: Create(2) is 131072, its root is cut to 362,
// and 362 x 256 = 92672, about 1.41406. Negative input gives 0.
TEST(FixedMathTest, SquareRoot) {
    EXPECT_EQ(FM::Sqrt(FM::Create(4)), FM::Create(2));
    EXPECT_EQ(FM::Sqrt(FM::Create(2)), 362 * 256); // the integer root of the raw value, moved back
    EXPECT_EQ(FM::Sqrt(FM::One), FM::One);
    EXPECT_EQ(FM::Sqrt(1), 256);
    EXPECT_EQ(FM::Sqrt(0), 0);
    EXPECT_EQ(FM::Sqrt(-1), 0);
    EXPECT_EQ(FM::Sqrt(-2), 0);
    EXPECT_EQ(FM::Sqrt(I64Max), 3037000499LL * 256);
}

TEST(FixedMathTest, ConversionsToFloatingPointAndText) {
    EXPECT_EQ(FM::ToDouble(98304), 1.5);
    EXPECT_EQ(FM::ToFloat(-98304), -1.5f);
    EXPECT_EQ(FM::ToPreciseFloat(FM::Half), 0.5f);
    // Two decimals are kept. Rounding a half to even would give 0.12 here.
    EXPECT_EQ(FM::ToFormattedDouble(8192), 0.13); // 0.125: the half goes away from zero
    EXPECT_EQ(FM::ToFormattedDouble(-8192), -0.13);
    EXPECT_EQ(FM::ToFormattedDouble(FM::Create(2)), 2.0);

    // Text has at most four decimals and no trailing zeros, and whole numbers show no point.
    EXPECT_EQ(FM::GetString(FM::Create(3)), "3");
    EXPECT_EQ(FM::GetString(FM::Half), "0.5");
    EXPECT_EQ(FM::GetString(FM::Create(-1.23456)), "-1.2346");
    EXPECT_EQ(FM::GetString(2048), "0.0313"); // 0.03125
    EXPECT_EQ(FM::GetString(FM::Create(12345)), "12345");
}

TEST(FixedMathTest, TrigonometryFollowsTheCircle) {
    EXPECT_EQ(FM::Trig::Sin(0), 0);
    // The raw Pi is only near the true one, so its sine is allowed to miss zero by the epsilon.
    EXPECT_LE(std::abs(FM::Trig::Sin(FM::Pi)), FM::Epsilon);
    EXPECT_EQ(FM::Trig::Cos(FM::Pi), FM::One); // from the sine, so never negative
    EXPECT_EQ(FM::Trig::Cos(0), FM::One);
    // Whole turns are taken off before the series runs, in both directions; a power series is good
    // only near zero.
    EXPECT_EQ(FM::Trig::Sin(FM::TwoPi + FM::TenDegrees), FM::Trig::Sin(FM::TenDegrees));
    EXPECT_EQ(FM::Trig::Sin(FM::TenDegrees - FM::TwoPi), FM::Trig::Sin(FM::TenDegrees));
    EXPECT_EQ(FM::Trig::Tan(0), 0);

    // The seventh-order series stays within 16 raw units (0.00025) of the true sine all round.
    for (std::int64_t theta = -FM::TwoPi; theta <= 2 * FM::TwoPi; theta += 997) {
        // theta / 65536 is the angle in radians; the sine is scaled back up so that the tolerance
        // counts raw units.
        const double expected = std::sin(theta / 65536.0) * 65536.0;
        EXPECT_NEAR(static_cast<double>(FM::Trig::Sin(theta)), expected, 16.0) << theta;
        EXPECT_GE(FM::Trig::Cos(theta), 0) << theta;
    }
    // At 45 degrees the tangent is 1, or 65536 raw, and the cosine is 0.7071 x 65536 = 46341. The
    // cosine gets the wider tolerance of 256 because Sqrt moves in steps of that size.
    const std::int64_t eighth = FM::Pi / 4;
    EXPECT_NEAR(static_cast<double>(FM::Trig::Tan(eighth)), 65536.0, 16.0);
    EXPECT_NEAR(static_cast<double>(FM::Trig::SinToCos(FM::Trig::Sin(eighth))), 46341.0, 256.0);
}

// The second argument is the number of decimals kept. A negative count acts as 0, so -2.999 with
// -3 gives -2. With 20 decimals 1.25 must come back whole, although 1.25 x 10^20 is too large for
// a 64-bit integer.
TEST(MathUtilsTest, TruncateCutsTowardsZero) {
    EXPECT_DOUBLE_EQ(MathUtils::Truncate(3.14159, 2), 3.14);
    EXPECT_DOUBLE_EQ(MathUtils::Truncate(-3.14159, 2), -3.14);
    EXPECT_DOUBLE_EQ(MathUtils::Truncate(2.999, 0), 2.0);
    EXPECT_DOUBLE_EQ(MathUtils::Truncate(-2.999, -3), -2.0);
    EXPECT_DOUBLE_EQ(MathUtils::Truncate(1.25, 20), 1.25);
}

// Settings 1 and 2 have modes of their own; the other numbers tried, negative ones included, fall
// back to Logarithmic.
TEST(ToolsUtilTest, AudioRolloffFromSettingNumbers) {
    struct Case {
        int setting;
        AudioRolloffMode mode;
    };
    for (Case c :
         {Case{1, AudioRolloffMode::Linear}, Case{2, AudioRolloffMode::Custom}, Case{0, AudioRolloffMode::Logarithmic},
          Case{5, AudioRolloffMode::Logarithmic}, Case{-1, AudioRolloffMode::Logarithmic}})
        EXPECT_EQ(ToolsUtil::GetAudioRolloffModeType(c.setting), c.mode) << c.setting;
}

// With a manual clock, time moves only when the test steps it. Each frame of 0.25 s is a quarter
// of the 1 s tween, so the value grows by 10 x 0.25 = 2.5 a frame.
TEST(ToolsUtilTest, FloatTweenStepsEachFrameAndEndsOnce) {
    engine::Player player(engine::ClockKind::Manual);
    std::vector<float> values;
    int ended = 0;
    ToolsUtil::TweenToByFloat(engine::Delegate<void(float)>([&](float v) { values.push_back(v); }), 0.f, 10.f, 1.f,
                              engine::Delegate<void()>([&] { ++ended; }));
    EXPECT_TRUE(values.empty()); // nothing before the first frame

    player.StepFrames(3, 0.25);
    EXPECT_EQ(values, (std::vector<float>{2.5f, 5.f, 7.5f}));
    EXPECT_EQ(ended, 0);
    // Only the first of these three frames still has a tween to move. It delivers the end value
    // and the end callback once, and the other two frames add nothing.
    player.StepFrames(3, 0.25);
    EXPECT_EQ(values, (std::vector<float>{2.5f, 5.f, 7.5f, 10.f}));
    EXPECT_EQ(ended, 1);
    // The runner is reached through Instance(), so a tween left behind would outlive this test,
    // along with its references to the locals above.
    EXPECT_EQ(TweenRunner::Instance().Count(), 0u);
}

TEST(ToolsUtilTest, ZeroDurationEmptyCallbacksAndTweensStartedFromCallbacks) {
    engine::Player player(engine::ClockKind::Manual);
    std::vector<float> values;
    ToolsUtil::TweenToByFloat({}, 0.f, 1.f, 0.5f, {}); // either callback may be empty
    // A duration of zero still waits for a frame. That frame goes straight to the end value, with
    // no division by the duration showing in the result.
    ToolsUtil::TweenToByFloat(engine::Delegate<void(float)>([&](float v) { values.push_back(v); }), 3.f, -3.f, 0.f,
                              engine::Delegate<void()>([&] {
                                  // Starts a tween from inside an end callback, while the runner
                                  // is busy with its frame. The new one must wait for the next
                                  // frame, so the first step shows -3 alone and the second adds
                                  // 200.
                                  ToolsUtil::TweenToByFloat(
                                      engine::Delegate<void(float)>([&](float v) { values.push_back(v); }), 100.f,
                                      200.f, 0.f, {});
                              }));

    player.Step(0.1);
    EXPECT_EQ(values, (std::vector<float>{-3.f}));
    player.Step(0.1);
    EXPECT_EQ(values, (std::vector<float>{-3.f, 200.f}));
    // Six frames of 0.1 s in all take the 0.5 s tween with the empty callbacks past its end, so
    // the runner must be empty too.
    player.StepFrames(4, 0.1);
    EXPECT_EQ(TweenRunner::Instance().Count(), 0u);
}
