// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// HLS playlists (the "#EXTM3U" text of an HTTP Live Streaming station): a master playlist that
// lists the variants of a station and their audio renditions, or a media playlist that lists
// the segments of one of them. Only what a recorder needs is read; unknown tags are skipped.
// The parser takes any text: a line too long or a list too long ends it with `tooLong` set.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wt {

struct HlsVariant {
    std::string uri;
    long bandwidth = 0;        // BANDWIDTH, bits per second
    std::string codecs;        // CODECS, as written
    std::string audioGroup;    // AUDIO: the group of renditions that carries its sound
};

struct HlsRendition {
    std::string groupId;
    std::string uri;           // empty: the sound is in the variant's own segments
    bool isDefault = false;
};

struct HlsSegment {
    std::uint64_t sequence = 0;
    std::string uri;
    double seconds = 0;
    std::string title;         // from #EXTINF, "" when it names none
    bool discontinuity = false;  // the audio does not carry on from the segment before
};

struct HlsPlaylist {
    bool isPlaylist = false;   // starts with #EXTM3U
    bool isMaster = false;     // lists variants rather than segments
    bool isMedia = false;      // has a target duration
    std::vector<HlsVariant> variants;
    std::vector<HlsRendition> audioRenditions;
    long targetSeconds = 0;
    std::uint64_t mediaSequence = 0;
    std::vector<HlsSegment> segments;
    bool endList = false;
    std::string keyMethod;     // of an #EXT-X-KEY other than NONE: AES-128, SAMPLE-AES ...
    bool initSection = false;  // #EXT-X-MAP: fragmented MP4 segments
    bool byteRanges = false;   // segments are parts of larger files
    bool tooLong = false;
};

// The longest line and the most segments or variants a playlist may hold.
constexpr std::size_t kHlsMaxLine = 8 * 1024;
constexpr std::size_t kHlsMaxEntries = 10000;

HlsPlaylist ParseHlsPlaylist(std::string_view text);

// The address of the audio a master playlist offers: the variant with the highest bit rate
// (audio-only variants before those with video), or its audio rendition when the sound comes
// separately. Relative to the master playlist's address; "" when it lists none.
std::string ChooseAudioUri(const HlsPlaylist& master);

// The title an #EXTINF line's text gives after its duration: `title="..."` with
// `artist="..."` as "Artist - Title", else the text as it stands. "" when none.
std::string TitleOfExtinf(std::string_view afterComma);

// A reference resolved against the address of the playlist that holds it.
std::string ResolveHlsUri(const std::string& base, const std::string& reference);

}  // namespace wt
