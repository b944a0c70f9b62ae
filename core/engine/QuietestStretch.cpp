// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/QuietestStretch.h"

#include <algorithm>
#include <cstdlib>

namespace wt {

// Only the start of the gap that QuietestGap finds is returned.
std::optional<std::size_t> QuietestStretch(const std::vector<FrameLevelEntry>& frames, std::size_t near) {
    auto gap = QuietestGap(frames, near);
    if (!gap) return std::nullopt;
    return gap->start;
}

std::optional<int> GapLevel(const std::vector<FrameLevelEntry>& frames) {
    std::vector<int> known;
    for (const auto& frame : frames)
        if (frame.level) known.push_back(*frame.level);
    // With fewer than eight known levels, no median is trusted.
    if (known.size() < 8) return std::nullopt;
    // nth_element places the value at index size/2; for an even count that is the upper of the two
    // middle values.
    std::nth_element(known.begin(), known.begin() + known.size() / 2, known.end());
    // A median of 70 makes frames at 40 or below quiet; a median of 20 gives -10 and no gap level.
    const int quiet = known[known.size() / 2] - kGapBelowMedian;
    if (quiet < 0) return std::nullopt;  // no music to set a gap apart from
    return quiet;
}

std::optional<QuietGap> QuietestGap(const std::vector<FrameLevelEntry>& frames, std::size_t near) {
    const auto gapLevel = GapLevel(frames);
    if (!gapLevel) return std::nullopt;
    const int quiet = *gapLevel;

    struct Run {
        std::size_t start;
        std::size_t end;
        double seconds;
        double level;  // mean
    };
    std::optional<Run> best;
    // Ranking: the lower mean level wins, then the longer run, then the run starting nearer to
    // near.
    auto better = [&](const Run& a, const Run& b) {
        if (a.level != b.level) return a.level < b.level;
        if (a.seconds != b.seconds) return a.seconds > b.seconds;
        auto distance = [&](std::size_t at) { return at > near ? at - near : near - at; };
        return distance(a.start) < distance(b.start);
    };
    for (std::size_t i = 0; i < frames.size();) {
        // Frames with an unknown level end a run just as loud frames do.
        if (!frames[i].level || *frames[i].level > quiet) {
            ++i;
            continue;
        }
        Run run{i, i, 0, 0};
        long sum = 0;
        std::size_t end = i;
        for (; end < frames.size() && frames[end].level && *frames[end].level <= quiet; ++end) {
            run.seconds += frames[end].seconds;
            sum += *frames[end].level;
        }
        run.end = end;
        run.level = double(sum) / double(end - i);
        // Levels within a step of each other count as equally quiet.
        run.level = double(long(run.level / 3));
        // Runs shorter than kShortestGapSeconds never compete.
        if (run.seconds >= kShortestGapSeconds && (!best || better(run, *best))) best = run;
        i = end;
    }
    if (!best) return std::nullopt;
    return QuietGap{best->start, best->end};
}

}  // namespace wt
