// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Receives an HLS station on the calling thread with the same outputs as the ICY receiver
// (engine/IcyStream.h): the audio bytes in order and every title as an ICY metadata text.
// A master playlist leads to the audio of its highest bit rate; the media playlist is read
// again every target duration, each segment fetched once (net/HttpClient: http and https
// only, a few redirects, sizes bounded), its audio taken out without re-encoding
// (SegmentAudio) and its titles (#EXTINF, ID3 timed metadata) placed where they apply.
// Returns Ended when the list stops moving or a fetch fails (the caller reconnects), Refused
// with the status to show when the station can never be ripped.
#include "engine/IcyStream.h"

#include <cstdint>
#include <string>

namespace wt {

// Where a station's previous connection left off, so that the next one goes on from the
// segment after it and fetches none twice.
struct HlsResume {
    std::string mediaUrl;
    std::uint64_t lastSequence = 0;
    bool any = false;
    // The audio of the last segment handed on: a new connection hands it on again first, so
    // that the replay filter sees the new audio carry on the old exactly.
    std::string lastAudio;
    bool id3Titles = false;  // the segments carry titles of their own: #EXTINF's are not used
};

// The largest playlist and segment fetched.
constexpr std::size_t kHlsMaxPlaylistBytes = 1024 * 1024;
constexpr std::size_t kHlsMaxSegmentBytes = 16 * 1024 * 1024;
// Reloads that find nothing new before the list counts as stalled (three target durations at
// the half-target pace of an unchanged list).
constexpr int kHlsStalledReloads = 6;

IcyStreamOutcome ReceiveHlsStream(const std::string& url, const IcyStreamHandlers& handlers,
                                  const IcyStreamOptions& options, HlsResume& resume);

}  // namespace wt
