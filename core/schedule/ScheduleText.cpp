// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule/ScheduleText.h"

#include "schedule/LocalTime.h"
#include "texts/UserTexts.h"

#include <charconv>
#include <cstdio>

namespace wt::schedule {

// Each name's index is its bit in Schedule::weekdays (0 Monday ... 6 Sunday), and parsing and
// formatting both use this table. Changing a spelling changes the stored text, and lines already
// saved would stop reading.
const char* const kWeekdayNames[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

namespace {

// FormatSchedule always writes exactly this many tab-separated fields, and ParseSchedule rejects a
// line of any other count once its version matches.
constexpr std::size_t kFieldCount = 11;

// Every backslash is doubled, so text that already holds "\t" reads back unchanged. Real tabs, CR
// and LF are written as two characters, so a field never splits the line or its fields.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out;
}

// The inverse of Escape. A lone trailing backslash or any other escaped character gives none, so
// ParseSchedule reports a broken escape instead of reading the line wrongly.
std::optional<std::string> Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

// There is always at least one field: an empty line gives one empty field, and "a\t\tb" gives
// three fields with an empty middle. Raw tabs never occur inside escaped text, so every tab
// separates fields.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == '\t')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// A whole decimal number within [lo, hi].
std::optional<long long> Number(const std::string& text, long long lo, long long hi) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes a leading '-' but no '+' or spaces. The end check rejects trailing
    // characters, as in "12a", and overflowing past long long fails with result_out_of_range.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi)
        return std::nullopt;
    return value;
}

// The width is fixed, so "2024-2-05" fails. Number allows day 31 in every month, so the
// IsValidDate round trip rejects dates such as 2023-02-30, which would normalise to March 2.
std::optional<LocalDate> ParseDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto y = Number(text.substr(0, 4), 1970, 9999);
    auto m = Number(text.substr(5, 2), 1, 12);
    auto d = Number(text.substr(8, 2), 1, 31);
    if (!y || !m || !d) return std::nullopt;
    LocalDate date{static_cast<int>(*y), static_cast<int>(*m), static_cast<int>(*d)};
    if (!IsValidDate(date)) return std::nullopt;
    return date;
}

// Zero-padded, so years 1970..9999 read back through ParseDate. The buffer holds the ten
// characters and the terminator.
std::string FormatDate(LocalDate date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

// A text shorter than the prefix compares unequal and fails. rest is written only on a match and
// must not be null.
bool StartsWith(const std::string& text, const char* prefix, std::string* rest) {
    const std::string p(prefix);
    if (text.compare(0, p.size(), p) != 0) return false;
    *rest = text.substr(p.size());
    return true;
}

// Sets why only when the caller asked for it, so each check can return in one statement.
std::optional<Schedule> Fail(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return std::nullopt;
}

}  // namespace

// "07:30" gives 27000 and "07:30:15" gives 27015. The hour is capped at 23, so the result is at
// most 86399.
std::optional<int> ParseTimeOfDay(const std::string& text) {
    if (text.size() != 5 && text.size() != 8) return std::nullopt;
    if (text[2] != ':' || (text.size() == 8 && text[5] != ':')) return std::nullopt;
    auto h = Number(text.substr(0, 2), 0, 23);
    auto m = Number(text.substr(3, 2), 0, 59);
    auto s = text.size() == 8 ? Number(text.substr(6, 2), 0, 59) : std::optional<long long>(0);
    if (!h || !m || !s) return std::nullopt;
    return static_cast<int>(*h * 3600 + *m * 60 + *s);
}

// Seconds are always written, so "07:30" is saved back as "07:30:00". The hour is taken mod 24.
std::string FormatTimeOfDay(int secondOfDay) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", secondOfDay / 3600 % 24, secondOfDay / 60 % 60,
                  secondOfDay % 60);
    return text;
}

// The loop also runs at from == size, so an empty text or a trailing comma yields an empty name
// and fails. Names are case-sensitive, and a repeated name sets the same bit. For example,
// "Fri,Mon" gives bits 4 and 0, which is 17.
std::optional<std::uint8_t> ParseWeekdays(const std::string& text) {
    std::uint8_t bits = 0;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t comma = text.find(',', from);
        if (comma == std::string::npos) comma = text.size();
        const std::string name = text.substr(from, comma - from);
        int day = -1;
        for (int i = 0; i < 7; ++i)
            if (name == kWeekdayNames[i]) day = i;
        if (day < 0) return std::nullopt;
        bits |= static_cast<std::uint8_t>(1 << day);
        from = comma + 1;
    }
    return bits;
}

// The output is always in Monday-first order whatever order was parsed, so "Fri,Mon" is saved as
// "Mon,Fri". Bit 7 is ignored, and 0 gives an empty text.
std::string FormatWeekdays(std::uint8_t weekdays) {
    std::string text;
    for (int i = 0; i < 7; ++i) {
        if (!((weekdays >> i) & 1)) continue;
        if (!text.empty()) text += ',';
        text += kWeekdayNames[i];
    }
    return text;
}

// Only the free texts (url, title, genre, folder) are escaped. The other fields are produced by
// formatters whose output contains no tab.
std::string FormatSchedule(const Schedule& s) {
    std::string repeat = s.repeat == Repeat::Once    ? "once"
                         : s.repeat == Repeat::Daily ? "daily"
                                                     : "days:" + FormatWeekdays(s.weekdays);
    std::string length = s.length == Length::Duration ? "for:" + std::to_string(s.durationSeconds)
                                                      : "until:" + FormatTimeOfDay(s.endSecond);
    std::string output = s.output == Output::GenreFolder ? "genre" : "folder:" + Escape(s.folder);
    const std::string fields[kFieldCount] = {std::to_string(kTextVersion), s.enabled ? "on" : "off",
                                             std::to_string(s.stationId), Escape(s.url),
                                             Escape(s.title), Escape(s.genre), FormatDate(s.date),
                                             FormatTimeOfDay(s.startSecond), repeat, length, output};
    std::string line;
    for (const std::string& field : fields) {
        if (!line.empty()) line += '\t';
        line += field;
    }
    return line;
}

// f[0] always exists. The version is checked before the field count, so a line from a newer
// version with a different layout is reported as an unknown version rather than a wrong count.
std::optional<Schedule> ParseSchedule(const std::string& line, std::string* why) {
    const std::vector<std::string> f = SplitTabs(line);
    auto version = Number(f[0], 0, 1 << 30);
    if (!version) return Fail(why, texts::kNoVersionNumber);
    if (*version != kTextVersion)
        return Fail(why, texts::UnknownScheduleVersion(f[0]));
    if (f.size() != kFieldCount)
        return Fail(why, texts::WrongFieldCount(f.size(), kFieldCount));
    Schedule s;
    if (f[1] != "on" && f[1] != "off") return Fail(why, texts::kNeitherOnNorOff);
    s.enabled = f[1] == "on";
    auto id = Number(f[2], INT32_MIN, INT32_MAX);
    if (!id) return Fail(why, texts::kBadStationNumber);
    s.stationId = static_cast<std::int32_t>(*id);
    // An empty URL is rejected only after unescaping, because the URL identifies the station for
    // the runner.
    auto url = Unescape(f[3]), title = Unescape(f[4]), genre = Unescape(f[5]);
    if (!url || !title || !genre) return Fail(why, texts::kBrokenEscape);
    if (url->empty()) return Fail(why, texts::kNoStationAddress);
    s.url = *url;
    s.title = *title;
    s.genre = *genre;
    auto date = ParseDate(f[6]);
    if (!date) return Fail(why, texts::kBadDate);
    s.date = *date;
    auto start = ParseTimeOfDay(f[7]);
    if (!start) return Fail(why, texts::kBadStart);
    s.startSecond = *start;

    std::string rest;
    if (f[8] == "once") {
        s.repeat = Repeat::Once;
    } else if (f[8] == "daily") {
        s.repeat = Repeat::Daily;
    } else if (StartsWith(f[8], "days:", &rest)) {
        auto days = ParseWeekdays(rest);
        // A weekday schedule needs at least one day to record on.
        if (!days || *days == 0) return Fail(why, texts::kBadWeekdays);
        s.repeat = Repeat::Weekdays;
        s.weekdays = *days;
    } else {
        return Fail(why, texts::kBadRepeat);
    }

    if (StartsWith(f[9], "for:", &rest)) {
        // The duration ranges from 1 second to 86400, a whole day of real time.
        auto seconds = Number(rest, 1, kSecondsPerDay);
        if (!seconds) return Fail(why, texts::kBadDuration);
        s.length = Length::Duration;
        s.durationSeconds = static_cast<int>(*seconds);
    } else if (StartsWith(f[9], "until:", &rest)) {
        auto end = ParseTimeOfDay(rest);
        if (!end) return Fail(why, texts::kBadEnd);
        s.length = Length::Until;
        s.endSecond = *end;
    } else {
        return Fail(why, texts::kBadLength);
    }

    if (f[10] == "genre") {
        s.output = Output::GenreFolder;
    } else if (StartsWith(f[10], "folder:", &rest)) {
        auto folder = Unescape(rest);
        if (!folder || folder->empty()) return Fail(why, texts::kBadFolder);
        s.output = Output::OtherFolder;
        s.folder = *folder;
        // A trailing '/' is added when missing, so the folder always ends in one, as Schedule
        // requires.
        if (s.folder.back() != '/') s.folder += '/';
    } else {
        return Fail(why, texts::kBadOutput);
    }
    return s;
}

// Empty lines are skipped but still counted, so a note's number (i + 1) matches the line's
// position in the stored list.
ScheduleList ParseScheduleLines(const std::vector<std::string>& lines) {
    ScheduleList list;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        std::string why;
        if (auto schedule = ParseSchedule(lines[i], &why)) {
            list.schedules.push_back(std::move(*schedule));
        } else {
            list.keptLines.push_back(lines[i]);
            list.notes.push_back(texts::ScheduleSkipped(i + 1, why));
        }
    }
    return list;
}

// Kept lines come after all readable schedules, so saving moves any unreadable line to the end of
// the list without altering its text.
std::vector<std::string> FormatScheduleLines(const ScheduleList& list) {
    std::vector<std::string> lines;
    for (const Schedule& schedule : list.schedules) lines.push_back(FormatSchedule(schedule));
    lines.insert(lines.end(), list.keptLines.begin(), list.keptLines.end());
    return lines;
}

}  // namespace wt::schedule
