// SPDX-License-Identifier: GPL-3.0-or-later
// Whole songs from a real Icecast2 whose titles come at any moment, seconds before or after
// the songs they name: each song is a tone followed by half a second of silence, and every
// whole file the rip keeps must hold exactly one of them, from its gap to the next.
#include "IcecastServer.h"
#include "ToneListening.h"
#include "engine/NetRadio.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <filesystem>
#include <vector>

namespace wt::test {
namespace {

namespace fs = std::filesystem;

// Rips the tone mount while announcing titleOf(1), titleOf(2), ... a song's length apart, at
// whatever moment of the songs that is, until `wanted` songs are kept; returns their files.
std::vector<std::string> RipTones(IcecastServer& server, const fs::path& folder, const SongRules& rules,
                                  const std::function<std::string(int)>& titleOf, std::size_t wanted) {
    QueueDispatcher dispatcher;
    std::vector<std::string> kept;
    bool ended = false;
    RipOptions options;
    options.songs = rules;
    options.songs.writeTags = false;  // the files are compared with the bare stream
    // Titles come once a song, at whatever moment of it: a gap lies within 3 s of each,
    // and within 4 s however late the machine sends them.
    options.songs.boundarySeconds = 4;
    TNetRadio radio(dispatcher, options);
    radio.OnSongKept = [&](TNetRadioChannel*, const std::string& path) { kept.push_back(path); };
    radio.OnChannelTerminating = [&](TNetRadioChannel*) { ended = true; };
    radio.StartRip(server.MountUrl("/tones.mp3"), folder.string() + "/", "");
    auto next = std::chrono::steady_clock::now();
    for (int song = 1; song <= 14 && kept.size() < wanted; ++song) {
        EXPECT_TRUE(server.SetTitle(titleOf(song), "/tones.mp3"));
        next += std::chrono::milliseconds(static_cast<int>(IcecastServer::kToneSongSeconds * 1000));
        dispatcher.PumpUntil([&] { return std::chrono::steady_clock::now() >= next; }, 10000);
    }
    radio.StopAll();
    EXPECT_TRUE(dispatcher.PumpUntil([&] { return ended; }, 10000));
    dispatcher.Close();
    return kept;
}

struct WholeSongsWithIcecast : ::testing::Test {
    IcecastServer server;
    const fs::path folder = fs::temp_directory_path() / ("wt-icecast-tones-" + std::to_string(::getpid()));
    void SetUp() override {
        if (!IcecastServer::Available()) GTEST_SKIP() << "icecast2 or ffmpeg not installed";
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(server.AddToneMount("/tones.mp3")) << server.Error();
        fs::remove_all(folder);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(folder);
    }
};

TEST_F(WholeSongsWithIcecast, TitlesSecondsOffTheirSongsAreCutAtTheGapsSoEachWholeFileIsOneSong) {
    const auto kept = RipTones(server, folder, {}, [](int song) { return "Song " + std::to_string(song); }, 3);
    ASSERT_GE(kept.size(), 3u);
    for (const std::string& path : kept) ExpectOneWholeSong(path);
}

TEST_F(WholeSongsWithIcecast, ASongAfterAnIgnoredItemIsCutAtItsGapToo) {
    // Every other item is an advert the rules ignore: each song kept follows one.
    SongRules rules;
    rules.ignoredTitles = {"advert*"};
    const auto kept = RipTones(
        server, folder, rules,
        [](int item) { return (item % 2 ? "Song " : "Advert ") + std::to_string(item); }, 2);
    ASSERT_GE(kept.size(), 2u);
    for (const std::string& path : kept) ExpectOneWholeSong(path);
}

}  // namespace
}  // namespace wt::test
