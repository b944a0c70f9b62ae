// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScheduleWords.h"

#include "schedule/LocalTime.h"
#include "schedule/ScheduleText.h"
#include "texts/UserTexts.h"

#include <QStringList>

namespace wt::ui {

namespace {

// "20:00", or "20:00:30" when the seconds are not zero.
QString TimeOfDay(int second) {
    // When the seconds are zero only the first five characters are kept: second 72000 gives
    // "20:00", while 72030 keeps its seconds, as in "20:00:30".
    QString text = QString::fromStdString(schedule::FormatTimeOfDay(second));
    return second % 60 == 0 ? text.left(5) : text;
}

}  // namespace

QString ClockTime(std::int64_t unixTime) {
    // Unlike TimeOfDay, this always cuts the text to HH:MM and drops any seconds.
    return QString::fromStdString(schedule::FormatTimeOfDay(schedule::ToLocal(unixTime).second)).left(5);
}

QString DayAndTime(std::int64_t unixTime) {
    const schedule::LocalDateTime local = schedule::ToLocal(unixTime);
    // Weekday indexes kWeekdayNames directly, while the month is 1-based and so is reduced by one
    // for kMonthNames. The day is not padded.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QLatin1String(schedule::kWeekdayNames[schedule::Weekday(local.date)]))
        .arg(local.date.day)
        .arg(QString::fromUtf8(texts::kMonthNames[local.date.month - 1]), TimeOfDay(local.second));
}

QString WhenText(const schedule::Schedule& s) {
    const QString at = TimeOfDay(s.startSecond);
    switch (s.repeat) {
    case schedule::Repeat::Once: {
        // Zero-padded to 4, 2 and 2 digits: year 2026, month 12, day 1 gives "2026-12-01".
        const QString date = QStringLiteral("%1-%2-%3")
                                 .arg(s.date.year, 4, 10, QLatin1Char('0'))
                                 .arg(s.date.month, 2, 10, QLatin1Char('0'))
                                 .arg(s.date.day, 2, 10, QLatin1Char('0'));
        return QString::fromStdString(texts::OnceOn(date.toStdString(), at.toStdString()));
    }
    case schedule::Repeat::Daily:
        return QString::fromStdString(texts::DailyAt(at.toStdString()));
    case schedule::Repeat::Weekdays: {
        QStringList days;
        // Bit i of weekdays selects kWeekdayNames[i], so the days are listed in index order
        // whatever order they were chosen in.
        for (int i = 0; i < 7; ++i)
            if ((s.weekdays >> i) & 1) days << QLatin1String(schedule::kWeekdayNames[i]);
        return QString::fromStdString(texts::DaysAt(days.join(QStringLiteral(", ")).toStdString(), at.toStdString()));
    }
    }
    // Reached only for a repeat value outside the three cases; it yields an empty text.
    return {};
}

QString LengthText(const schedule::Schedule& s) {
    if (s.length == schedule::Length::Until)
        return QString::fromStdString(texts::UntilTime(TimeOfDay(s.endSecond).toStdString()));
    // For example, 9030 seconds gives 150 minutes and 30 seconds, so the parts are Hours(2),
    // Minutes(30) and Seconds(30).
    const int minutes = s.durationSeconds / 60, seconds = s.durationSeconds % 60;
    QStringList parts;
    if (minutes / 60) parts << QString::fromStdString(texts::Hours(minutes / 60));
    if (minutes % 60) parts << QString::fromStdString(texts::Minutes(minutes % 60));
    // A zero length still yields Seconds(0), so the text is never empty.
    if (seconds || parts.isEmpty()) parts << QString::fromStdString(texts::Seconds(seconds));
    return parts.join(QLatin1Char(' '));
}

QString ScheduledUntilText(std::int64_t end) {
    return QString::fromStdString(texts::ScheduledUntil(ClockTime(end).toStdString()));
}

}  // namespace wt::ui
