// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a recorded file of the tone mount (see IcecastServer::AddToneMount) sounds like: the file
// decoded by ffmpeg, then in 50 ms windows silent or a tone of some frequency. Checks that a
// file holds one whole song, its gap first, and nothing of the songs around it.
#include "IcecastServer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace wt::test {

// The file decoded to mono 16-bit samples at 8 kHz; empty when ffmpeg cannot.
std::vector<std::int16_t> DecodeTones(const std::filesystem::path& file);

struct Heard {
    double leadingSilence = 0;    // seconds before the first tone
    double toneSeconds = 0;       // windows with a tone
    double trailingSilence = 0;   // seconds after the last tone
    double silenceBetween = 0;    // silent seconds between two tones (another song's gap)
    int lowestHz = 1 << 30, highestHz = 0;
};

Heard Listen(const std::vector<std::int16_t>& samples);

// One song: its gap first (the cut is where the quiet starts), then one tone, whole. Skips the
// test when ffmpeg cannot decode MP3.
inline void ExpectOneWholeSong(const std::string& path) {
    SCOPED_TRACE(path);
    const auto samples = DecodeTones(path);
    if (samples.empty()) GTEST_SKIP() << "ffmpeg cannot decode MP3 here";
    const Heard heard = Listen(samples);
    EXPECT_NEAR(heard.leadingSilence, IcecastServer::kToneGapSeconds, 0.2);
    EXPECT_NEAR(heard.toneSeconds, IcecastServer::kToneSongSeconds - IcecastServer::kToneGapSeconds, 0.2);
    EXPECT_LT(heard.trailingSilence, 0.2) << "nothing of the next song's gap";
    EXPECT_LT(heard.silenceBetween, 0.1) << "no second song";
    EXPECT_LT(heard.highestHz - heard.lowestHz, 60) << "one tone, not two songs' (" << heard.lowestHz << " to "
                                                    << heard.highestHz << " Hz)";
}

}  // namespace wt::test
