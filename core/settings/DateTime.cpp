// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/DateTime.h"

#include "platform/CivilDate.h"

#include <cmath>
#include <cstdint>

namespace wt {

namespace {

// DaysFromCivil's day number for 30 December 1899; subtracting it makes that date day 0, so
// EncodeDate(1900, 1, 1) gives 2.
const std::int64_t kEpochDays = DaysFromCivil(1899, 12, 30);

}  // namespace

double EncodeDate(int year, int month, int day) {
    return static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochDays);
}

// Goes through the local calendar fields rather than dividing the seconds, so the fraction is
// local clock time: 06:00 local gives days + 21600 / 86400, that is days + 0.25.
double DateTimeFromTimeT(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    const double days = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    const int seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return days + seconds / 86400.0;
}

double NowDateTime() {
    std::timespec now{};
    std::timespec_get(&now, TIME_UTC);
    return DateTimeFromTimeT(now.tv_sec) + (now.tv_nsec / 1e9) / 86400.0;
}

std::time_t TimeTFromDateTime(double dateTime) {
    // A damaged file may hold any bit pattern here: keep to years 1 to 9999.
    if (!(dateTime > -693593.0 && dateTime < 2958466.0)) return static_cast<std::time_t>(-1);
    // Floor rather than truncation, so negative values keep a forward fraction: -1.25 splits into
    // day -2 and 0.75, which is 18:00 on 28 December 1899.
    const double whole = std::floor(dateTime);
    const auto seconds = static_cast<int>(std::llround((dateTime - whole) * 86400.0));
    std::int64_t year;
    unsigned month, day;
    CivilFromDays(static_cast<std::int64_t>(whole) + kEpochDays, year, month, day);
    std::tm local{};
    local.tm_year = static_cast<int>(year - 1900);
    local.tm_mon = static_cast<int>(month) - 1;
    local.tm_mday = static_cast<int>(day);
    local.tm_sec = seconds;  // mktime normalises seconds past the minute
    // Lets mktime decide whether daylight saving applies to that local time.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

}  // namespace wt
