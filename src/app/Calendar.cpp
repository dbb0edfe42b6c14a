/*
 * Does date arithmetic on the std::chrono calendar types. Calendar answers impossible months and
 * days with 0 or -1, and MonthGrid builds on those answers. DatePicker holds one date and sends
 * construction and month steps through SetDate, whose clamping keeps it real.
 */
#include "app/Calendar.h"

#include <algorithm>
#include <chrono>

namespace halvor {
namespace {

using namespace std::chrono;

year_month_day Ymd(int y, int m, int d) {
    return {year(y), month(static_cast<unsigned>(m)), day(static_cast<unsigned>(d))};
}

} // namespace

bool Calendar::IsLeapYear(int y) { return year(y).is_leap(); }

int Calendar::DaysInMonth(int y, int m) {
    if (m < 1 || m > 12) return 0;
    return static_cast<int>(static_cast<unsigned>((year(y) / month(static_cast<unsigned>(m)) / last).day()));
}

int Calendar::DayOfWeek(int y, int m, int d) {
    // A month outside 1..12 has 0 days, so this test rejects it too.
    if (d < 1 || d > DaysInMonth(y, m)) return -1;
    return static_cast<int>(weekday(sys_days(Ymd(y, m, d))).c_encoding());
}

std::vector<int> Calendar::MonthGrid(int y, int m) {
    std::vector<int> cells(42, 0);
    const int days = DaysInMonth(y, m);
    if (days == 0) return cells;
    const int first = DayOfWeek(y, m, 1);
    // At most index 6 + 31 - 1 = 36 is written, within the 42 cells.
    for (int d = 1; d <= days; ++d) cells[static_cast<std::size_t>(first + d - 1)] = d;
    return cells;
}

DatePicker::DatePicker(int y, int m, int d) { SetDate(y, m, d); }

void DatePicker::SetDate(int y, int m, int d) {
    year_ = y;
    month_ = std::clamp(m, 1, 12);
    // Uses the clamped month: 31 January 2023 plus one month becomes 28 February.
    day_ = std::clamp(d, 1, Calendar::DaysInMonth(year_, month_));
}

void DatePicker::AddDays(int days) {
    const year_month_day next = sys_days(Ymd(year_, month_, day_)) + std::chrono::days(days);
    year_ = static_cast<int>(next.year());
    month_ = static_cast<int>(static_cast<unsigned>(next.month()));
    day_ = static_cast<int>(static_cast<unsigned>(next.day()));
}

void DatePicker::AddMonths(int months) {
    const int index = year_ * 12 + (month_ - 1) + months;
    // Rounds down for negative indexes: -1 gives year -1, month 12.
    const int y = index >= 0 ? index / 12 : (index - 11) / 12;
    SetDate(y, index - y * 12 + 1, day_);
}

double DatePicker::ToUnixStamp() const {
    return static_cast<double>(duration_cast<seconds>(sys_days(Ymd(year_, month_, day_)).time_since_epoch()).count());
}

} // namespace halvor
