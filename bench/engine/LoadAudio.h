// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The audio the load tools' stations send: MPEG-1 layer III frames (417 bytes, 128 kbit/s at
// 44.1 kHz) whose payload bytes follow from the frame's number, so that a song file with a
// frame missing, doubled, cut or out of place shows up.
#include <cstddef>
#include <cstdint>
#include <string>

namespace wt::bench {

constexpr std::size_t kFrameBytes = 417;

// Byte k of frame n of a connection's stream (bytes 0 to 3 are the frame header).
inline char AudioByte(std::uint64_t frame, std::size_t k) {
    static const char kHeader[4] = {'\xFF', '\xFB', '\x90', '\x44'};
    if (k < 4) return kHeader[k];
    return static_cast<char>((frame * 31 + k * 7) % 255);
}

// Whether the file is whole frames from start to end, each the next of the stream; the
// number of frames goes to *frames.
inline bool WholeFrames(const std::string& data, long* frames) {
    *frames = 0;
    if (data.size() % kFrameBytes != 0 || data.empty()) return false;
    // The first frame's number, modulo 255, from its payload.
    std::uint64_t first = 0;
    while (first < 255 && AudioByte(first, 4) != data[4]) ++first;
    for (std::size_t at = 0; at < data.size(); at += kFrameBytes, ++*frames)
        for (std::size_t k = 0; k < kFrameBytes; ++k)
            if (data[at + k] != AudioByte(first + static_cast<std::uint64_t>(*frames), k)) return false;
    return true;
}

}  // namespace wt::bench
