#pragma once
// User texts: scheduled recordings, their list and form, and why a stored schedule is skipped.
#include <cstddef>
#include <string>
#include <string_view>

namespace wt::texts {

// ---- A stored schedule that cannot be read: why ----
inline constexpr const char* kNoVersionNumber = "no version number at its start";
inline std::string UnknownScheduleVersion(std::string_view version) {
    return "format version " + std::string(version) + " is not known to this version of Wavetrap";
}
inline std::string WrongFieldCount(std::size_t fields, std::size_t expected) {
    return std::to_string(fields) + " fields instead of " + std::to_string(expected);
}
inline constexpr const char* kNeitherOnNorOff = "neither on nor off";
inline constexpr const char* kBadStationNumber = "the station number is not a number";
inline constexpr const char* kBrokenEscape = "a text holds a broken \\ escape";
inline constexpr const char* kNoStationAddress = "no station address";
inline constexpr const char* kBadDate = "the date is not a YYYY-MM-DD day";
inline constexpr const char* kBadStart = "the start is not a HH:MM:SS time";
inline constexpr const char* kBadWeekdays = "the weekdays are not Mon,Tue,... names";
inline constexpr const char* kBadRepeat = "the repeat is not once, daily or days:...";
inline constexpr const char* kBadDuration = "the length is not 1 to 86400 seconds";
inline constexpr const char* kBadEnd = "the end is not a HH:MM:SS time";
inline constexpr const char* kBadLength = "the length is neither for:... nor until:...";
inline constexpr const char* kBadFolder = "the folder is empty or broken";
inline constexpr const char* kBadOutput = "the output is neither genre nor folder:...";
// number counts the stored lines from 1.
inline std::string ScheduleSkipped(std::size_t number, std::string_view why) {
    return "Scheduled recording " + std::to_string(number) + " was skipped: " + std::string(why) + ".";
}

// ---- How a schedule reads: days, times, length, folder ----
inline constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// date is "YYYY-MM-DD", times are "HH:MM" or "HH:MM:SS".
inline std::string OnceOn(std::string_view date, std::string_view at) {
    return "Once on " + std::string(date) + " at " + std::string(at);
}
inline std::string DailyAt(std::string_view at) { return "Daily at " + std::string(at); }
// days: the weekday names, joined.
inline std::string DaysAt(std::string_view days, std::string_view at) {
    return std::string(days) + " at " + std::string(at);
}
inline std::string UntilTime(std::string_view end) { return "until " + std::string(end); }
inline std::string Hours(int n) { return std::to_string(n) + " h"; }
inline std::string Minutes(int n) { return std::to_string(n) + " min"; }
inline std::string Seconds(int n) { return std::to_string(n) + " s"; }
inline std::string ScheduledUntil(std::string_view end) { return "Scheduled until " + std::string(end); }
inline std::string GenreFolderOf(std::string_view genre) { return "Genre folder (" + std::string(genre) + ")"; }

// ---- The Scheduled Recordings list ----
inline constexpr const char* kScheduledRecordings = "Scheduled Recordings";
inline constexpr const char* kSchedulesName = "Schedules";
inline constexpr const char* kWhenColumn = "When";
inline constexpr const char* kLengthColumn = "Length";
inline constexpr const char* kSaveToColumn = "Save to";
inline constexpr const char* kNextColumn = "Next";
inline constexpr const char* kAddMore = "Add...";
inline constexpr const char* kEditMore = "Edit...";
inline constexpr const char* kEdit = "Edit";
inline constexpr const char* kNextOff = "off";
inline constexpr const char* kNextOver = "over";
inline std::string NowUntil(std::string_view end) { return "now, until " + std::string(end); }
inline std::string DeleteScheduleQuestion(std::string_view station) {
    return "Delete the scheduled recording of " + std::string(station) + "?";
}

// ---- The Schedule Recording form ----
inline constexpr const char* kScheduleRecording = "Schedule Recording";
inline constexpr const char* kChooseStation = "Choose the station to record from the list.";
inline constexpr const char* kChooseDay = "Choose at least one day of the week.";
inline constexpr const char* kChooseFolder = "Choose the folder to record into.";
inline constexpr const char* kFirstDay = "First day";
inline constexpr const char* kStartTime = "Start time";
inline constexpr const char* kFor = "For";
inline constexpr const char* kMinutesName = "Minutes";
inline constexpr const char* kMinutesSuffix = " min";
inline constexpr const char* kUntil = "Until";
inline constexpr const char* kEndTime = "End time";
inline constexpr const char* kOnce = "Once";
inline constexpr const char* kDaily = "Daily";
inline constexpr const char* kOnTheseDays = "On these days:";
inline constexpr const char* kOnTheseDaysName = "On these days";
inline constexpr const char* kGenreFolder = "The station's genre folder";
inline constexpr const char* kAnotherFolder = "Another folder:";
inline constexpr const char* kAnotherFolderName = "Another folder";
inline constexpr const char* kFolderName = "Folder";
inline constexpr const char* kBrowseMore = "Browse...";
inline constexpr const char* kRecordInto = "Record into";
inline constexpr const char* kFolderLabel = "Folder:";
inline constexpr const char* kStationLabel = "Station:";
inline constexpr const char* kFirstDayLabel = "First day:";
inline constexpr const char* kStartLabel = "Start:";
inline constexpr const char* kLengthLabel = "Length:";
inline constexpr const char* kRepeatLabel = "Repeat:";
inline constexpr const char* kSaveToLabel = "Save to:";
// " (Jazz)" after kGenreFolder, once a station is chosen.
inline std::string InBrackets(std::string_view text) { return " (" + std::string(text) + ")"; }

// ---- Scheduled recordings at work: a failed start, the tray's lines ----
inline std::string ScheduleCouldNotStart(std::string_view station, std::string_view reason) {
    return "The scheduled recording of " + std::string(station) + " could not start:\r" + std::string(reason);
}
inline std::string RecordingUntil(std::string_view station, std::string_view end) {
    return "Recording " + std::string(station) + " until " + std::string(end);
}
inline std::string NextRecording(std::string_view station, std::string_view when) {
    return "Next recording: " + std::string(station) + ", " + std::string(when);
}

}  // namespace wt::texts
