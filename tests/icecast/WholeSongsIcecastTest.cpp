// SPDX-License-Identifier: GPL-3.0-or-later
// Whole songs from a real Icecast2 whose titles come at any moment, seconds before or after
// the songs they name: each song is a tone followed by half a second of silence, and every
// whole file the rip keeps must hold exactly one of them, from its gap to the next.
#include "IcecastServer.h"
#include "engine/NetRadio.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace wt::test {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 8000;

// The file decoded by ffmpeg to mono 16-bit samples at kRate; empty when ffmpeg cannot.
std::vector<std::int16_t> Decode(const fs::path& file) {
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

// What a file sounds like, in 50 ms windows: silent, or a tone of some frequency.
struct Heard {
    double leadingSilence = 0;    // seconds before the first tone
    double toneSeconds = 0;       // windows with a tone
    double trailingSilence = 0;   // seconds after the last tone
    double silenceBetween = 0;    // silent seconds between two tones (another song's gap)
    int lowestHz = 1 << 30, highestHz = 0;
};

Heard Listen(const std::vector<std::int16_t>& samples) {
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
        windows.push_back({std::sqrt(energy / kWindow) < 300, crossings * 10});  // 2 crossings a period, 20 windows a second
    }
    Heard heard;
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

TEST(EngineWithIcecast, TitlesSecondsOffTheirSongsAreCutAtTheGapsSoEachWholeFileIsOneSong) {
    if (!IcecastServer::Available()) GTEST_SKIP() << "icecast2 or ffmpeg not installed";
    IcecastServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    ASSERT_TRUE(server.AddToneMount("/tones.mp3")) << server.Error();
    const fs::path folder = fs::temp_directory_path() / ("wt-icecast-tones-" + std::to_string(::getpid()));
    fs::remove_all(folder);

    QueueDispatcher dispatcher;
    std::vector<std::string> kept;
    bool ended = false;
    {
        RipOptions options;
        options.songs.writeTags = false;  // the files are compared with the bare stream
        // Titles come once a song, at whatever moment of it: a gap lies within 3 s of each,
        // and within 4 s however late the machine sends them.
        options.songs.boundarySeconds = 4;
        TNetRadio radio(dispatcher, options);
        radio.OnSongKept = [&](TNetRadioChannel*, const std::string& path) { kept.push_back(path); };
        radio.OnChannelTerminating = [&](TNetRadioChannel*) { ended = true; };
        radio.StartRip(server.MountUrl("/tones.mp3"), folder.string() + "/", "");
        auto next = std::chrono::steady_clock::now();
        for (int song = 1; song <= 12 && kept.size() < 3; ++song) {
            ASSERT_TRUE(server.SetTitle("Song " + std::to_string(song), "/tones.mp3"));
            // The station's next title comes a song's length later, at whatever moment of the
            // song that is.
            next += std::chrono::milliseconds(static_cast<int>(IcecastServer::kToneSongSeconds * 1000));
            dispatcher.PumpUntil([&] { return std::chrono::steady_clock::now() >= next; }, 10000);
        }
        radio.StopAll();
        ASSERT_TRUE(dispatcher.PumpUntil([&] { return ended; }, 10000));
        dispatcher.Close();
    }
    ASSERT_GE(kept.size(), 3u);
    for (const std::string& path : kept) {
        SCOPED_TRACE(path);
        const auto samples = Decode(path);
        if (samples.empty()) GTEST_SKIP() << "ffmpeg cannot decode MP3 here";
        const Heard heard = Listen(samples);
        // One song: its gap first (the cut is where the quiet starts), then one tone, whole.
        EXPECT_NEAR(heard.leadingSilence, IcecastServer::kToneGapSeconds, 0.2);
        EXPECT_NEAR(heard.toneSeconds, IcecastServer::kToneSongSeconds - IcecastServer::kToneGapSeconds, 0.2);
        EXPECT_LT(heard.trailingSilence, 0.2) << "nothing of the next song's gap";
        EXPECT_LT(heard.silenceBetween, 0.1) << "no second song";
        EXPECT_LT(heard.highestHz - heard.lowestHz, 60) << "one tone, not two songs' ("
                                                        << heard.lowestHz << " to " << heard.highestHz << " Hz)";
    }
    if (!::testing::Test::HasFailure()) fs::remove_all(folder);
}

}  // namespace
}  // namespace wt::test
