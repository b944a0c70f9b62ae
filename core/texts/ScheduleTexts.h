// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// User texts: scheduled recordings, their list and form, and why a stored schedule is skipped.
#include "texts/Translate.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace wt::texts {

// ---- A stored schedule that cannot be read: why ----
inline const char* const kNoVersionNumber = Tr("no version number at its start");
// version is taken as text and shown exactly as given, so a version that is not a number can still
// be reported. Like the other reasons here, it has no capital letter and no full stop.
inline std::string UnknownScheduleVersion(std::string_view version) {
    return Format(Tr("format version %1 is not known to this version of Wavetrap"), {version});
}
// Both counts are printed as given: 7 and 9 give 7 fields instead of 9. Because it uses Tr, the
// sentence has one form whatever the counts.
inline std::string WrongFieldCount(std::size_t fields, std::size_t expected) {
    return Format(Tr("%1 fields instead of %2"), {fields, expected});
}
// The reasons from here down are lowercase fragments with no full stop, because ScheduleSkipped
// places one after a colon and ends the sentence itself.
inline const char* const kNeitherOnNorOff = Tr("neither on nor off");
inline const char* const kBadStationNumber = Tr("the station number is not a number");
// The doubled backslash in the source puts a single backslash into the text shown.
inline const char* const kBrokenEscape = Tr("a text holds a broken \\ escape");
inline const char* const kNoStationAddress = Tr("no station address");
inline const char* const kBadDate = Tr("the date is not a YYYY-MM-DD day");
inline const char* const kBadStart = Tr("the start is not a HH:MM:SS time");
inline const char* const kBadWeekdays = Tr("the weekdays are not Mon,Tue,... names");
inline const char* const kBadRepeat = Tr("the repeat is not once, daily or days:...");
// The range 1 to 86400 is written into the text, so it must change together with whatever limit
// the stored length is checked against.
inline const char* const kBadDuration = Tr("the length is not 1 to 86400 seconds");
inline const char* const kBadEnd = Tr("the end is not a HH:MM:SS time");
inline const char* const kBadLength = Tr("the length is neither for:... nor until:...");
inline const char* const kBadFolder = Tr("the folder is empty or broken");
inline const char* const kBadOutput = Tr("the output is neither genre nor folder:...");
// number counts the stored lines from 1.
inline std::string ScheduleSkipped(std::size_t number, std::string_view why) {
    // number 3 and kBadDate give: Scheduled recording 3 was skipped: the date is not a YYYY-MM-DD
    // day.
    return Format(Tr("Scheduled recording %1 was skipped: %2."), {number, why});
}

// ---- How a schedule reads: days, times, length, folder ----
inline const char* const kMonthNames[12] = {Tr("Jan"), Tr("Feb"), Tr("Mar"), Tr("Apr"), Tr("May"), Tr("Jun"),
                                            Tr("Jul"), Tr("Aug"), Tr("Sep"), Tr("Oct"), Tr("Nov"), Tr("Dec")};
// date is "YYYY-MM-DD", times are "HH:MM" or "HH:MM:SS".
inline std::string OnceOn(std::string_view date, std::string_view at) {
    // Both parts are inserted unchanged, so this sentence does no reformatting of the date or time
    // of its own.
    return Format(Tr("Once on %1 at %2"), {date, at});
}
inline std::string DailyAt(std::string_view at) { return Format(Tr("Daily at %1"), {at}); }
// days: the weekday names, joined.
inline std::string DaysAt(std::string_view days, std::string_view at) {
    // The whole sentence is just "%1 at %2", so the joined day names must read on their own: days
    // "Mon, Fri" and at "08:00" give Mon, Fri at 08:00.
    return Format(Tr("%1 at %2"), {days, at});
}
// Lowercase, so it can follow other text inside a longer line, as NowUntil also does.
inline std::string UntilTime(std::string_view end) { return Format(Tr("until %1"), {end}); }
// Hours, Minutes and Seconds use Tr, so each unit reads the same for 1 and for many. n is shown as
// given: Minutes(90) gives 90 min, with no split into hours.
inline std::string Hours(int n) { return Format(Tr("%1 h"), {n}); }
inline std::string Minutes(int n) { return Format(Tr("%1 min"), {n}); }
inline std::string Seconds(int n) { return Format(Tr("%1 s"), {n}); }
inline std::string ScheduledUntil(std::string_view end) { return Format(Tr("Scheduled until %1"), {end}); }
// Genre "Jazz" gives Genre folder (Jazz); InBrackets below builds the same kind of bracket on its
// own.
inline std::string GenreFolderOf(std::string_view genre) { return Format(Tr("Genre folder (%1)"), {genre}); }

// ---- The Scheduled Recordings list ----
inline const char* const kScheduledRecordings = Tr("Scheduled Recordings");
inline const char* const kSchedulesName = Tr("Schedules");
inline const char* const kWhenColumn = Tr("When");
inline const char* const kLengthColumn = Tr("Length");
inline const char* const kSaveToColumn = Tr("Save to");
inline const char* const kNextColumn = Tr("Next");
inline const char* const kAddMore = Tr("Add...");
inline const char* const kEditMore = Tr("Edit...");
inline const char* const kEdit = Tr("Edit");
// kNextOff, kNextOver and NowUntil are lowercase, unlike the column heading kNextColumn above
// them.
inline const char* const kNextOff = Tr("off");
inline const char* const kNextOver = Tr("over");
inline std::string NowUntil(std::string_view end) { return Format(Tr("now, until %1"), {end}); }
inline std::string DeleteScheduleQuestion(std::string_view station) {
    return Format(Tr("Delete the scheduled recording of %1?"), {station});
}

// ---- The Schedule Recording form ----
inline const char* const kScheduleRecording = Tr("Schedule Recording");
// These three are full sentences ending in a full stop, and each names one choice the form still
// needs.
inline const char* const kChooseStation = Tr("Choose the station to record from the list.");
inline const char* const kChooseDay = Tr("Choose at least one day of the week.");
inline const char* const kChooseFolder = Tr("Choose the folder to record into.");
// Many field texts come in two forms, plain as here and with a colon as in kFirstDayLabel below,
// so the same word may be translated twice.
inline const char* const kFirstDay = Tr("First day");
inline const char* const kStartTime = Tr("Start time");
inline const char* const kFor = Tr("For");
inline const char* const kMinutesName = Tr("Minutes");
// Begins with a space so it can follow a number directly, like kSecondsSuffix among the recording
// options.
inline const char* const kMinutesSuffix = Tr(" min");
inline const char* const kUntil = Tr("Until");
inline const char* const kEndTime = Tr("End time");
inline const char* const kOnce = Tr("Once");
inline const char* const kDaily = Tr("Daily");
// kOnTheseDays carries a colon and kOnTheseDaysName does not; the same pairing holds for
// kAnotherFolder and kAnotherFolderName.
inline const char* const kOnTheseDays = Tr("On these days:");
inline const char* const kOnTheseDaysName = Tr("On these days");
inline const char* const kGenreFolder = Tr("The station's genre folder");
inline const char* const kAnotherFolder = Tr("Another folder:");
inline const char* const kAnotherFolderName = Tr("Another folder");
inline const char* const kFolderName = Tr("Folder");
inline const char* const kBrowseMore = Tr("Browse...");
inline const char* const kRecordInto = Tr("Record into");
inline const char* const kFolderLabel = Tr("Folder:");
inline const char* const kStationLabel = Tr("Station:");
inline const char* const kFirstDayLabel = Tr("First day:");
inline const char* const kStartLabel = Tr("Start:");
inline const char* const kLengthLabel = Tr("Length:");
inline const char* const kRepeatLabel = Tr("Repeat:");
inline const char* const kSaveToLabel = Tr("Save to:");
// " (Jazz)" after kGenreFolder, once a station is chosen.
inline std::string InBrackets(std::string_view text) { return Format(Tr(" (%1)"), {text}); }

// ---- Scheduled recordings at work: a failed start, the tray's lines ----
inline std::string ScheduleCouldNotStart(std::string_view station, std::string_view reason) {
    // A carriage return inside the translated text separates the station sentence from reason, so
    // every translation must keep the \r where it stands.
    return Format(Tr("The scheduled recording of %1 could not start:\r%2"), {station, reason});
}
inline std::string RecordingUntil(std::string_view station, std::string_view end) {
    // Station "Radio A" and end "18:00" give Recording Radio A until 18:00. No quotes are added
    // around the station here, unlike in the catalogue texts.
    return Format(Tr("Recording %1 until %2"), {station, end});
}
inline std::string NextRecording(std::string_view station, std::string_view when) {
    // when is inserted after a comma as given, so NowUntil's text yields Next recording: Radio A,
    // now, until 18:00.
    return Format(Tr("Next recording: %1, %2"), {station, when});
}

}  // namespace wt::texts
