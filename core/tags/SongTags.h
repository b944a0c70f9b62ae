// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a song's file is tagged with: the title and artist split from the station's
// "Artist - Title", the station as the album, the genre, the recording date, a comment naming
// the station and its URL, and the station's song count as the track number. Every text is
// clean UTF-8 without control characters, whatever the stream sent.
#include <cstdint>
#include <string>
#include <string_view>

namespace wt {

struct SongTags {
    std::string title;
    std::string artist;   // "" when the stream's title names none
    std::string album;    // the station's name
    std::string genre;
    std::string date;     // YYYY-MM-DD, local time
    std::string comment;  // the station and its URL
    int track = 0;        // 0: none
};

// What the station and the song are known by when the song's file is closed.
struct SongFacts {
    std::string streamTitle;
    std::string station;
    std::string url;
    std::string genre;
    std::int64_t startedAt = 0;  // seconds since 1970 UTC
    int track = 0;
};

SongTags MakeSongTags(const SongFacts& facts);

// Text from the network made fit for a tag: bytes that are not UTF-8 read as Windows-1252,
// every run of control characters (C0, DEL, C1) one space, no blanks at either end, at most
// kMaxTagTextBytes (cut on a character boundary).
std::string CleanTagText(std::string_view text);
inline constexpr std::size_t kMaxTagTextBytes = 1024;

}  // namespace wt
