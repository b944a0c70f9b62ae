// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToneListening.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace wt::test {

namespace {
// Sample rate of the decoded audio; it also sets the window length in Listen (8000 / 20 = 400
// samples).
constexpr int kRate = 8000;
}  // namespace

// ffmpeg writes raw signed 16-bit little-endian mono samples to its standard output. They are read
// through a pipe in blocks of up to 4096 samples until the end, and nothing is returned when the
// pipe cannot be opened.
std::vector<std::int16_t> DecodeTones(const std::filesystem::path& file) {
    const std::string command = "ffmpeg -nostdin -v quiet -i '" + file.string() + "' -f s16le -ac 1 -ar " +
                                std::to_string(kRate) + " -";
    std::vector<std::int16_t> samples;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return samples;
    std::int16_t buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, sizeof buffer[0], 4096, pipe)) > 0;) samples.insert(samples.end(), buffer, buffer + n);
    ::pclose(pipe);
    return samples;
}

Heard Listen(const std::vector<std::int16_t>& samples) {
    // 50 ms windows; a trailing part shorter than a window is ignored.
    constexpr std::size_t kWindow = kRate / 20;
    struct Window {
        bool silent;
        int hz;
    };
    std::vector<Window> windows;
    for (std::size_t at = 0; at + kWindow <= samples.size(); at += kWindow) {
        double energy = 0;
        int crossings = 0;
        for (std::size_t i = at; i < at + kWindow; ++i) {
            energy += double(samples[i]) * samples[i];
            if (i > at && (samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
        }
        // A window is silent when its RMS is below 300. 400 samples last 1/20 s, and each period
        // crosses zero twice, so Hz = crossings × 20 / 2; e.g. a 500 Hz tone gives about 50
        // crossings and so 500.
        windows.push_back({std::sqrt(energy / kWindow) < 300, crossings * 10});  // 2 crossings a period, 20 windows a second
    }
    Heard heard;
    // Trims silent windows at both ends. When every window is silent, first reaches the end and
    // last stops at it, so all the audio counts as leading silence.
    std::size_t first = 0, last = windows.size();
    while (first < windows.size() && windows[first].silent) ++first;
    while (last > first && windows[last - 1].silent) --last;
    heard.leadingSilence = 0.05 * double(first);
    heard.trailingSilence = 0.05 * double(windows.size() - last);
    for (std::size_t i = first; i < last; ++i) {
        if (windows[i].silent) {
            heard.silenceBetween += 0.05;
            continue;
        }
        heard.toneSeconds += 0.05;
        // A window at the tone's edge is partly silent and counts fewer crossings.
        const bool inside = i > first && i + 1 < last && !windows[i - 1].silent && !windows[i + 1].silent;
        if (!inside) continue;
        heard.lowestHz = std::min(heard.lowestHz, windows[i].hz);
        heard.highestHz = std::max(heard.highestHz, windows[i].hz);
    }
    return heard;
}

}  // namespace wt::test
