// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds the gap between two songs in the frames around a title change: the quietest stretch
// of frames clearly quieter than the music around it.
#include <cstddef>
#include <optional>
#include <vector>

namespace wt {

struct FrameLevelEntry {
    double seconds = 0;        // audio the frame holds
    std::optional<int> level;  // see FrameLevel; none where unknown (or not a frame)
};

// A frame belongs to a gap when it is this much quieter than the window's median level.
constexpr int kGapBelowMedian = 30;
// A gap shorter than this is taken for a pause inside a song.
constexpr double kShortestGapSeconds = 0.2;

// The index of the frame that starts the quietest gap among the frames, or none when there is
// no clear gap (too few known levels, no music around, no quiet run long enough). Among gaps
// of the same quietness the longer wins, then the one nearer to `near` (the title's frame).
std::optional<std::size_t> QuietestStretch(const std::vector<FrameLevelEntry>& frames, std::size_t near);

// The level at or below which a frame of these counts as quiet (kGapBelowMedian under their
// median), or none when too few levels are known or there is no music to set a gap apart from.
std::optional<int> GapLevel(const std::vector<FrameLevelEntry>& frames);

// The same gap with where it ends: frames [start, end) are quiet, frames[end] (if any) is not.
struct QuietGap {
    std::size_t start;
    std::size_t end;
};
std::optional<QuietGap> QuietestGap(const std::vector<FrameLevelEntry>& frames, std::size_t near);

}  // namespace wt
