// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a rip keeps: where partial songs go, what happens to a song recorded before, short
// items and titles that name no song (ads, jingles, the station's own name).
#include <string>
#include <vector>

namespace wt {

// A song is whole when its file runs from one title change to the next on one connection;
// the first song of a connection, the song running at a stop and a song cut by an outage
// that did not resume seamlessly are partial.
enum class PartialSongs { KeepApart = 0, KeepWithOthers = 1, Delete = 2 };
// A whole copy of the song is already in its folder.
enum class RepeatedSongs { KeepBoth = 0, KeepLonger = 1, Skip = 2 };

struct SongRules {
    PartialSongs partial = PartialSongs::KeepApart;
    RepeatedSongs repeated = RepeatedSongs::KeepBoth;
    // Whole songs shorter than this are not kept (0: every length).
    int minimumSeconds = 0;
    // The cut looks for the gap between songs this far either side of a title change
    // (MP3 and AAC; 0: the cut is where the title arrives).
    int boundarySeconds = 3;
    // Titles that name no song: their audio joins no song. Case-insensitive, '*' for any run.
    std::vector<std::string> ignoredTitles;
    // Empty titles and titles equal to the station's name name no song either.
    bool ignoreStationTitles = true;
    // Each song's file gets tags (see tags/TagWriter.h) when it is closed; off, the files are
    // the bare stream.
    bool writeTags = true;
    // Where a song's file goes in the rip's folder (see SongNamePattern.h); "" the default.
    std::string namePattern;

    static constexpr int kMaxMinimumSeconds = 3600;
    static constexpr int kMaxBoundarySeconds = 10;
};

// The folder partial songs are kept apart in, inside the song's own folder.
inline constexpr const char* kIncompleteFolder = "Incomplete";

// Whether the pattern ('*' matching any run of characters) matches the whole text, ignoring
// the case of ASCII letters.
bool WildcardMatch(const std::string& pattern, const std::string& text);
// Whether the title names no song under the rules; station is the station's name ("" unknown).
bool IsIgnoredTitle(const SongRules& rules, const std::string& title, const std::string& station);

}  // namespace wt
