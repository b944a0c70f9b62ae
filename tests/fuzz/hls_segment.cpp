// SPDX-License-Identifier: GPL-3.0-or-later
// An HLS station's segments come from the network: packed audio or a transport stream, any
// bytes must be read without a crash; packed audio loses nothing but its ID3 tags, and a
// transport stream's audio is never more than the stream itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/hls/SegmentAudio.h"
#include "engine/hls/TsDemuxer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::size_t audio = 0;
    std::vector<std::string> titles;
    wt::SegmentAudio reader({[&](const char*, std::size_t n) { audio += n; },
                             [&](const std::string& title) { titles.push_back(title); }});
    // Twice, as two segments of one connection, then once more after a discontinuity.
    (void)reader.Read(bytes);
    (void)reader.Read(bytes);
    reader.Discontinuity();
    (void)reader.Read(bytes);
    if (audio > 3 * size) __builtin_trap();

    // The demuxer alone, fed in pieces: the same packets however the bytes arrive.
    std::size_t whole = 0, pieces = 0;
    wt::TsDemuxer a([&](const std::uint8_t*, std::size_t n, auto) { whole += n; }, {});
    a.Feed(data, size);
    a.Flush();
    wt::TsDemuxer b([&](const std::uint8_t*, std::size_t n, auto) { pieces += n; }, {});
    for (std::size_t at = 0; at < size; at += 61) b.Feed(data + at, std::min<std::size_t>(61, size - at));
    b.Flush();
    if (whole != pieces) __builtin_trap();
    return 0;
}
