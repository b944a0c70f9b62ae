// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The audio and the titles of one HLS segment, in the order they apply: packed audio (ADTS
// AAC or MPEG audio frames with ID3 tags among them, one at the start as a rule) or an MPEG
// transport stream (its audio elementary stream, ID3 timed metadata placed before the first
// frame at or after its time stamp). The audio is the segment's own bytes, ID3 tags and the
// transport stream's packaging taken out, never re-encoded. One reader per connection: a
// transport stream's program map carries over to segments that lack one.
#include "engine/hls/TsDemuxer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wt {

enum class SegmentVerdict {
    Audio,
    NotAudio,     // no ADTS or MPEG audio frames: a web page, video without sound, fMP4 ...
    OtherCodec,   // a transport stream whose audio has no frames we can cut (LATM, AC-3)
};

struct SegmentSink {
    std::function<void(const char* data, std::size_t size)> audio;
    std::function<void(const std::string& title)> title;
};

class SegmentAudio {
public:
    explicit SegmentAudio(SegmentSink sink) : sink_(std::move(sink)) {}

    SegmentVerdict Read(const std::string& bytes);
    // The audio after a discontinuity may come in another transport stream layout.
    void Discontinuity() { demuxer_.reset(); }

private:
    SegmentVerdict ReadPacked(const std::uint8_t* data, std::size_t size);
    // Steps over the frames and tags of packed audio, handing them on when emit is set; the
    // whole frames found.
    std::size_t WalkPacked(const std::uint8_t* data, std::size_t size, bool emit);
    SegmentVerdict ReadTs(const std::uint8_t* data, std::size_t size);

    SegmentSink sink_;
    std::unique_ptr<TsDemuxer> demuxer_;
    struct Timed {
        std::uint64_t pts;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Timed> audio_, metadata_;
    std::vector<std::string> untimedTitles_;
};

}  // namespace wt
