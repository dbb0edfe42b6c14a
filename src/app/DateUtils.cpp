/*
 * Converts between Unix stamps, time points and local date text. Stamps to be shown or split into
 * fields pass through UnixStampToDate, which bounds them, and then LocalFields, which applies the
 * device's time zone.
 */
#include "app/DateUtils.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

namespace halvor {
namespace {

std::tm LocalFields(DateUtils::DateTime dateTime) {
    // Rounds towards the past, so half a second before 1970 falls in second -1, not 0.
    const std::time_t seconds = std::chrono::floor<std::chrono::seconds>(dateTime).time_since_epoch().count();
    std::tm fields{};
    localtime_r(&seconds, &fields);
    return fields;
}

} // namespace

DateUtils::DateTime DateUtils::UnixStampToDate(float timeStamp) {
    // Held within the ~292 years either side of 1970 that a time point can count.
    constexpr double Reach = 9.0e9;
    // NaN is replaced first, because clamp would let it through to the integer conversion.
    const double seconds = std::isnan(timeStamp) ? 0.0 : std::clamp<double>(timeStamp, -Reach, Reach);
    return _unixStartTime + std::chrono::duration_cast<DateTime::duration>(std::chrono::duration<double>(seconds));
}

std::string DateUtils::GetUnixStampDateStr(float timeStamp) { return FormatLocal(UnixStampToDate(timeStamp)); }

double DateUtils::DateToUnixStamp(DateTime dateTime) {
    const double seconds = std::chrono::duration<double>(dateTime - _unixStartTime).count();
    return seconds > 0 ? seconds : 0;
}

double DateUtils::GetUnixStampNow() { return DateToUnixStamp(std::chrono::system_clock::now()); }

std::string DateUtils::GetCurDateTimeStr() { return FormatLocal(std::chrono::system_clock::now()); }

int DateUtils::GetCurDayOfWeek(float timeStamp) { return LocalFields(UnixStampToDate(timeStamp)).tm_wday; }

double DateUtils::GetWeekUpOfDate(DateTime dt, int weekday, int number) {
    // From a Wednesday (3) to weekday 1 with number 1 this is 1 + 7 - 3 = 5 days, or 7200 minutes;
    // with number 0 it is -2 days.
    const int days = weekday + 7 * number - LocalFields(dt).tm_wday;
    return days * 24.0 * 60.0;
}

std::int32_t DateUtils::GetDuringTime(float nowTime, float newTime) {
    // Rounding down also holds for negative spans: -50 seconds gives -1 minute.
    const double minutes = std::floor((static_cast<double>(newTime) - nowTime) / 60.0);
    // Saturate rather than overflow for stamps that are far apart (or not numbers).
    if (std::isnan(minutes)) return 0;
    return static_cast<std::int32_t>(std::clamp<double>(minutes, std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max()));
}

std::string DateUtils::FormatLocal(DateTime dateTime) {
    const std::tm fields = LocalFields(dateTime);
    char text[32];
    // The text takes 19 characters for a four-digit year, well within the buffer.
    const std::size_t length = std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &fields);
    return std::string(text, length);
}

} // namespace halvor
