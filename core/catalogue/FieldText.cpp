// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/FieldText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/CivilDate.h"
#include "platform/StringList.h"

namespace wt {

namespace {

// Numbers and dates in field text may carry spaces (only spaces) around them.
std::string_view TrimSpaces(std::string_view text) { return Trim(text, " "); }

// 1899-12-30 is 25569 days before 1970-01-01.
constexpr std::int64_t kDateTimeTo1970 = 25569;

// Consumes exactly digits characters only when all of them parse as one number. For example,
// "12:30" with 2 yields 12 and leaves ":30", while "1:30" fails because parsing stops after one
// character. On failure the text is left as it was.
bool ReadNumber(std::string_view& text, std::size_t digits, int& out) {
    if (text.size() < digits) return false;
    auto r = std::from_chars(text.data(), text.data() + digits, out);
    if (r.ec != std::errc() || r.ptr != text.data() + digits) return false;
    text.remove_prefix(digits);
    return true;
}

// Consumes c only when it is the next character, so callers also use it to test for optional
// separators.
bool Expect(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

// Returns milliseconds since midnight for hh:nn, hh:nn:ss or hh:nn:ss.zzz, with exactly two digits
// per part and three for milliseconds. For example, "08:05:03.250" gives ((8*60+5)*60+3)*1000+250
// = 29103250.
std::optional<double> ParseTimePart(std::string_view text) {
    int h = 0, n = 0, s = 0, z = 0;
    if (!ReadNumber(text, 2, h) || !Expect(text, ':') || !ReadNumber(text, 2, n)) return std::nullopt;
    if (Expect(text, ':')) {
        if (!ReadNumber(text, 2, s)) return std::nullopt;
        // A '.' is only looked for after seconds, and once present it must be followed by three
        // digits.
        if (Expect(text, '.') && !ReadNumber(text, 3, z)) return std::nullopt;
    }
    // Leftover text, an hour of 24 or more, or a minute or second of 60 or more rejects the whole
    // time.
    if (!text.empty() || h > 23 || n > 59 || s > 59) return std::nullopt;
    return ((h * 60 + n) * 60 + s) * 1000.0 + z;
}

}  // namespace

// Trims spaces and drops one leading '+', which from_chars would not accept. The rest must be
// consumed entirely, so "+42 " gives 42, while "", "+", "4 2" and values beyond int64 give
// nullopt.
std::optional<std::int64_t> ParseInteger(std::string_view text) {
    text = TrimSpaces(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// Parsed like ParseInteger, but the isfinite check also rejects the infinities and NaN that
// from_chars can read.
std::optional<double> ParseFloat(std::string_view text) {
    text = TrimSpaces(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Gives up to 15 significant digits with trailing zeros dropped and an upper-case exponent when
// needed. For example, 0.1 gives "0.1" and 1e20 gives "1E+20".
std::string FormatFloat(double value) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15G", value);
    return buf;
}

double DateTimeFromDayNumber(std::int32_t day, std::int32_t ms) {
    // In double: a stored day number near the int32 limits would overflow the subtraction.
    return static_cast<double>(day) - kDateDelta + ms / kMsPerDay;
}

// Flooring keeps times before 1899-12-30 on their own day, so -0.25 is day -1, i.e. 693593. NaN
// and magnitudes of 1e9 days or more fail the range test and give 0.
std::int32_t DayNumberOf(double dateTime) {
    double days = std::floor(dateTime);
    if (!(days > -1e9 && days < 1e9)) return 0;
    return static_cast<std::int32_t>(days) + kDateDelta;
}

// The fraction is taken above the floored day, so -0.25 yields 0.75 of a day, i.e. 64800000.
// Rounding just below the next midnight would give 86400000, which is held at the day's last
// millisecond.
std::int32_t MillisecondsOf(double dateTime) {
    if (!std::isfinite(dateTime)) return 0;
    double fraction = dateTime - std::floor(dateTime);
    auto ms = static_cast<std::int32_t>(std::llround(fraction * kMsPerDay));
    return ms >= 86400000 ? 86399999 : ms;
}

std::string FormatDate(double dateTime) {
    std::int64_t y;
    unsigned m, d;
    // The day number is shifted back to days since 1899-12-30 and then to days since 1970-01-01
    // for CivilFromDays. For example, 0.0 gives 693594 - 693594 - 25569 = -25569, i.e.
    // "1899-12-30".
    CivilFromDays(static_cast<std::int64_t>(DayNumberOf(dateTime)) - kDateDelta - kDateTimeTo1970, y, m, d);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u", static_cast<long long>(y), m, d);
    return buf;
}

std::string FormatTime(double dateTime) {
    std::int32_t ms = MillisecondsOf(dateTime);
    char buf[16];
    // For example, 29103250 ms gives "08:05:03"; milliseconds are not shown.
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60);
    return buf;
}

std::string FormatDateTime(double dateTime) {
    // A value whose time of day rounds to zero prints as a date only. A time-only value such as
    // 0.5 still prints with its date, as "1899-12-30 12:00:00".
    if (MillisecondsOf(dateTime) == 0) return FormatDate(dateTime);
    return FormatDate(dateTime) + " " + FormatTime(dateTime);
}

std::optional<double> ParseDateTime(std::string_view text) {
    text = TrimSpaces(text);
    // A colon at index 2 marks text with no date; its value is just the day fraction, so "12:00"
    // gives 0.5.
    if (text.size() >= 5 && text[2] == ':') {
        auto ms = ParseTimePart(text);
        if (!ms) return std::nullopt;
        return *ms / kMsPerDay;
    }
    int y = 0, m = 0, d = 0;
    if (!ReadNumber(text, 4, y) || !Expect(text, '-') || !ReadNumber(text, 2, m) || !Expect(text, '-') ||
        !ReadNumber(text, 2, d) || m < 1 || m > 12 || d < 1 || d > 31)
        return std::nullopt;
    // DaysFromCivil counts from 1970-01-01, and adding 25569 moves the zero to 1899-12-30, so
    // "1970-01-01" gives 25569.
    double days = static_cast<double>(DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) +
                                      kDateTimeTo1970);
    if (text.empty()) return days;
    // Exactly one space separates the date from a time, and the time must then fill the rest of
    // the text.
    if (!Expect(text, ' ')) return std::nullopt;
    auto ms = ParseTimePart(text);
    if (!ms) return std::nullopt;
    return days + *ms / kMsPerDay;
}

}  // namespace wt
