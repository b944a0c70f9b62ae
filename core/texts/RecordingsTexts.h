// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// User texts: the Recordings page, the history of every recording, and the history as
// wavetrap-rip prints it.
#include "texts/Translate.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace wt::texts {

// ---- The Recordings page ----
inline const char* const kRecordings = Tr("Recordings");
inline const char* const kRecordingsListName = Tr("History of recordings");
inline const char* const kRecordingsFilterName = Tr("Filter recordings");
inline const char* const kRecordingsFilterHint =
    Tr("Shows only the recordings whose artist, title or station holds every word typed here");
inline const char* const kRecordedColumn = Tr("Recorded");
inline const char* const kArtistColumn = Tr("Artist");
inline const char* const kTitleColumn = Tr("Title");
inline const char* const kKindColumn = Tr("Kind");
inline const char* const kFileColumn = Tr("File");
inline const char* const kPlayRecording = Tr("Play this recording");
inline const char* const kOpenRecordingFolder = Tr("Open the recording's folder");
inline const char* const kDeleteRecordingFile = Tr("Delete the recording's file");
inline const char* const kWholeSongCountName = Tr("Whole songs recorded");
// The action of a desktop notification about a recorded song.
inline const char* const kShowInRecordings = Tr("Show in Recordings");

// What kind of song a row is (a whole song, one joined or cut mid-way, one of the wish list).
inline const char* const kKindWholeText = Tr("Whole");
inline const char* const kKindPartialText = Tr("Partial");
inline const char* const kKindWishText = Tr("Wish");

// What became of a row's file.
inline const char* const kFileKept = Tr("Kept");
inline const char* const kFileSetApart = Tr("Set apart");
inline const char* const kFileDeleted = Tr("Deleted");
inline const char* const kFileMissing = Tr("Missing");
inline const char* const kFileSkipped = Tr("Skipped");

inline std::string WholeSongCounts(std::int64_t today, std::int64_t all) {
    return Format(Tr("Whole songs today: %1 · in all: %2"), {today, all});
}
inline std::string DeleteRecordingQuestion(std::string_view path) {
    return Format(Tr("Delete the file \"%1\"? It cannot be brought back."), {path});
}
inline std::string CannotDeleteRecording(std::string_view path, std::string_view reason) {
    return Format(Tr("The file \"%1\" cannot be deleted (%2)."), {path, reason});
}

// ---- wavetrap-rip --history ----
inline const char* const kNoRecordingsYet = Tr("No recordings yet.");

}  // namespace wt::texts
