// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where in the rip's folder a song's file goes, by a pattern the user chooses: tokens
// %artist% %title% %station% %genre% %date% %time% %n% and '/' between folders, for example
// "%station%/%artist% - %title%". Every folder and the name are sanitised on their own (see
// SanitizeFileName), so nothing a station sends can leave the rip's folder: a '/' or "..:" in a
// title is text, not a path.
#include <cstdint>
#include <string>
#include <string_view>

namespace wt {

// The default (an empty pattern) keeps the files named after the whole title as the station
// sends it ("Artist - Title"), directly in the rip's folder.
inline constexpr const char* kDefaultNamePattern = "";
// Folders a pattern may make below the rip's folder; deeper ones are joined into the last.
inline constexpr int kMaxPatternFolders = 8;
inline constexpr std::size_t kMaxNamePatternBytes = 512;

struct SongNameFields {
    std::string streamTitle;  // "Artist - Title" as the station sent it
    std::string station;
    std::string genre;
    std::int64_t startedAt = 0;  // seconds since 1970 UTC; date and time in local time
    int number = 0;              // the station's song count
};

struct SongPlace {
    std::string folders;  // "" or sanitised folder names, each followed by '/'
    std::string name;     // the file's name without its extension, not yet sanitised
};

// The place of a song by the pattern. %title% is the part after the first " - " of the
// station's title (all of it when there is none), %artist% the part before. A pattern that
// gives no name (empty, or ending in '/') names the file after the station's whole title. A
// token whose value is empty leaves its place empty; a folder that comes out empty is left
// out; an unknown %word% stays as it is written.
SongPlace PlaceOfSong(std::string_view pattern, const SongNameFields& fields);

}  // namespace wt
