// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// User texts: the wish list, its dialog and the wish search's status line.
#include "texts/Translate.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace wt::texts {

// ---- The wish search: its sources and what each one saw last ----
inline const char* const kDirectoryListingSource = Tr("directory listing");
inline const char* const kStatusPagesSource = Tr("status pages");
inline const char* const kStationDirectorySource = Tr("station directory");
inline std::string SourceNoAnswer(std::string_view source) { return Format(Tr("%1: no answer"), {source}); }
inline std::string SourceHttpStatus(std::string_view source, long status) {
    return Format(Tr("%1: HTTP %2"), {source, status});
}
inline std::string SourceStreams(std::string_view source, std::size_t streams) {
    return Format(TrN("%1: %2 stream", "%1: %2 streams", streams), {source, streams});
}
inline std::string SourceServers(std::string_view source, long long withPage, std::size_t watched) {
    return Format(Tr("%1: %2 of %3 servers"), {source, withPage, watched});
}
// "Looking at <summary>; <summary>", the line under the wish list.
inline const char* const kLookingAt = Tr("Looking at ");
// What the wish list shows of a wish's last match: when, on which station, from which
// source, and the song.
inline std::string LastMatched(std::string_view when, std::string_view station, std::string_view source,
                               std::string_view song) {
    return Format(Tr("Last matched %1 on %2 (%3): %4"), {when, station, source, song});
}
inline std::string UnknownWishError(std::string_view wish) {
    return Format(Tr("Unknown error in the wish search for \"%1\""), {wish});
}

// ---- The Manage Wish List dialog ----
inline const char* const kWishListsTitle = Tr("Wish-Lists");
inline const char* const kAskWish = Tr("Please enter a song name or artist. If Wavetrap finds\rany song name containing the string you "
    "entered,\rit will download the song automatically");
inline const char* const kWishExists = Tr("A Wish already exists with such string");
inline const char* const kConfirmClearWishes = Tr("This will delete all Wish-Lists\rAre you sure you want to continue?");
inline const char* const kLastMatchName = Tr("Last match");
inline const char* const kClearAll = Tr("Clear All");
inline const char* const kNoWishSelected = Tr("Select a wish to see when it last matched.");
inline const char* const kNotMatchedYet = Tr("Not matched yet.");

}  // namespace wt::texts
