// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A live HLS station on 127.0.0.1: a media playlist over a list of segments whose window of
// `window` segments moves on by one segment at every request of the playlist, until it
// reaches the end (or is held). A master playlist leads to it. Every request is recorded,
// so that a test can see which segment was fetched how often.
#include "LoopbackHttpServer.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace wt::test {

struct HlsTestSegment {
    std::string bytes;
    std::string extinf;        // the text after "#EXTINF:1.0,"
    bool discontinuity = false;
};

class HlsTestStation {
public:
    // extension: ".aac", ".mp3" or ".ts", for the segments' names.
    HlsTestStation(std::vector<HlsTestSegment> segments, std::string extension, std::size_t window = 3);

    // The media playlist and a master playlist that names it among a video variant.
    std::string MediaUrl() const { return server_.Url("/live/audio.m3u8"); }
    std::string MasterUrl() const { return server_.Url("/master.m3u8"); }
    // The window stops when its first segment is `first` (a stalled list), until Release().
    void HoldAt(std::size_t first);
    void Release();
    std::size_t PlaylistRequests() const;
    // How often each segment (by index) was fetched.
    std::map<std::size_t, int> SegmentFetches() const;

private:
    ScriptedResponse Answer(const RecordedRequest& request);

    LoopbackHttpServer server_;
    const std::vector<HlsTestSegment> segments_;
    const std::string extension_;
    const std::size_t window_;
    mutable std::mutex mutex_;
    std::size_t first_ = 0;           // guarded by mutex_
    std::size_t holdAt_ = SIZE_MAX;   // guarded by mutex_
    bool started_ = false;            // guarded by mutex_
    std::size_t playlistRequests_ = 0;  // guarded by mutex_
    std::map<std::size_t, int> fetches_;  // guarded by mutex_
};

}  // namespace wt::test
