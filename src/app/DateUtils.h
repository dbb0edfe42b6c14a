// Date helpers for the scripts and the event timestamps: Unix stamps in seconds, local date texts,
// day-of-week and minute arithmetic.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

namespace halvor {

class DateUtils {
public:
    // An instant; "local" only matters when it is shown or split into calendar fields.
    using DateTime = std::chrono::system_clock::time_point;

    static DateTime UnixStampToDate(float timeStamp);
    static std::string GetUnixStampDateStr(float timeStamp);
    // Seconds since 1970-01-01; 0 for anything not after it.
    static double DateToUnixStamp(DateTime dateTime);
    static double GetUnixStampNow();
    static std::string GetCurDateTimeStr();
    // 0 for Sunday to 6 for Saturday, in the local time zone.
    static int GetCurDayOfWeek(float timeStamp);
    // Minutes from dt to the same time of day on the given weekday, `number` weeks on.
    static double GetWeekUpOfDate(DateTime dt, int weekday, int number);
    // Whole minutes from nowTime to newTime, rounded down.
    static std::int32_t GetDuringTime(float nowTime, float newTime);

private:
    // Local "yyyy/MM/dd HH:mm:ss".
    static std::string FormatLocal(DateTime dateTime);

    // 1970-01-01 00:00:00 as an instant. A time point carries no zone, so local "now" minus this is
    // the true number of seconds since the Unix epoch wherever the device is.
    static inline const DateTime _unixStartTime{};
};

} // namespace halvor
