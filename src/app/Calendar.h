// Calendar arithmetic for date screens (the calendar's day cells and the date picker): leap years,
// month lengths, weekdays (0 = Sunday) and the grid of a month as the cells show it.
#pragma once
#include <vector>

namespace halvor {

class Calendar {
public:
    static bool IsLeapYear(int year);
    // 0 for a month outside 1..12.
    static int DaysInMonth(int year, int month);
    // 0 = Sunday ... 6 = Saturday; -1 for a date that does not exist.
    static int DayOfWeek(int year, int month, int day);
    // Six weeks of seven cells from Sunday: the day number, or 0 for a cell outside the month.
    static std::vector<int> MonthGrid(int year, int month);
};

// A chosen date that stays valid: days past the month's end are clamped, and stepping by days or
// months carries into months and years.
class DatePicker {
public:
    DatePicker(int year, int month, int day);

    int Year() const { return year_; }
    int Month() const { return month_; }
    int Day() const { return day_; }
    void SetDate(int year, int month, int day);
    void AddDays(int days);
    void AddMonths(int months);
    // Midnight of the date in UTC, in seconds since 1970-01-01.
    double ToUnixStamp() const;

private:
    int year_ = 1970, month_ = 1, day_ = 1;
};

} // namespace halvor
