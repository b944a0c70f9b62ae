// SPDX-License-Identifier: GPL-3.0-or-later
// The engine against a real Icecast2 server fed by ffmpeg: songs split by the titles set
// through the server's admin interface, each a valid MP3 that libmpg123 decodes.
#include "AudioFileChecks.h"
#include "IcecastServer.h"
#include "engine/AudioFrames.h"
#include "engine/NetRadio.h"

#include <gtest/gtest.h>
#include <mpg123.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

namespace wt::test {
namespace {

namespace fs = std::filesystem;

// Decoded MP3 frames in the file; 0 when libmpg123 finds none.
long DecodedFrames(const fs::path& path) {
    mpg123_init();
    int error = 0;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    long frames = 0;
    if (handle && mpg123_open(handle, path.c_str()) == MPG123_OK) {
        unsigned char* audio = nullptr;
        std::size_t bytes = 0;
        off_t frameNumber = 0;
        for (;;) {
            int result = mpg123_decode_frame(handle, &frameNumber, &audio, &bytes);
            if (result == MPG123_OK) ++frames;
            else if (result != MPG123_NEW_FORMAT) break;
        }
        mpg123_close(handle);
    }
    if (handle) mpg123_delete(handle);
    return frames;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Frames that occur more than once in the file. The server's source is noise, so any
// repeated frame is doubled audio. -1 when the file is not frames from start to end.
int RepeatedFrames(const fs::path& path) {
    std::string bytes = test::AfterId3v2(ReadFile(path));
    std::set<std::string> seen;
    int repeated = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        auto header = ParseFrameHeader(AudioKind::Mp3, reinterpret_cast<const std::uint8_t*>(bytes.data()) + at,
                                       bytes.size() - at);
        if (!header || at + header->length > bytes.size()) return -1;
        if (!seen.insert(bytes.substr(at, header->length)).second) ++repeated;
        at += header->length;
    }
    return repeated;
}

void ExpectCleanMp3(const fs::path& path, bool decodes = true) {
    if (auto problems = test::Mp3valProblems(path.string())) {
        EXPECT_EQ(*problems, "") << path;
    }
    if (auto errors = test::FfmpegDecodeErrors(path.string()); errors && decodes) {
        EXPECT_EQ(*errors, "") << path;
    }
    EXPECT_EQ(RepeatedFrames(path), 0) << path;
}

// A rip of the server's stream with quick reconnection pauses, recording what the window
// would see.
struct IcecastRip : ::testing::Test {
    IcecastServer server;
    fs::path folder = fs::temp_directory_path() / ("wt-icecast-" + std::to_string(::getpid()) + "-" +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    QueueDispatcher dispatcher;
    std::unique_ptr<TNetRadio> radio;
    std::vector<std::string> songs, statuses;
    bool ended = false;
    int lost = 0;

    void SetUp() override {
        if (!IcecastServer::Available()) GTEST_SKIP() << "icecast2 or ffmpeg not installed";
        ASSERT_TRUE(server.Start()) << server.Error();
        fs::remove_all(folder);
        RipOptions options;
        options.firstPauseMs = 200;
        options.maxPauseMs = 1000;
        options.songs.writeTags = false;  // the files are compared with the bare stream
        radio = std::make_unique<TNetRadio>(dispatcher, options);
        radio->OnNewSong = [this](TNetRadioChannel*, const std::string& title) { songs.push_back(title); };
        radio->OnStatus = [this](TNetRadioChannel*, const std::string& status) { statuses.push_back(status); };
        radio->OnChannelTerminating = [this](TNetRadioChannel*) { ended = true; };
        radio->OnConnectionLost = [this](TNetRadioChannel*, const std::string&) { ++lost; };
    }
    void TearDown() override {
        dispatcher.Close();
        radio.reset();
        fs::remove_all(folder);
    }
    std::uintmax_t Size(const char* name) {
        std::error_code ec;
        auto size = fs::file_size(folder / name, ec);
        return ec ? 0 : size;
    }
    // Waits until the song's file has grown by `bytes` (files are flushed once a second).
    bool Grows(const char* name, std::uintmax_t bytes) {
        const auto from = Size(name);
        return dispatcher.PumpUntil([&] { return Size(name) >= from + bytes; }, 15000);
    }
    void Stop() {
        radio->StopAll();
        ASSERT_TRUE(dispatcher.PumpUntil([&] { return ended; }, 5000));
    }
};

TEST_F(IcecastRip, AnOutageOfTheServerLeavesTheCutSongPartialWithNothingOfTheNextConnection) {
    ASSERT_TRUE(server.SetTitle("Long Song"));
    radio->StartRip(server.StreamUrl(), folder.string() + "/", "");
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return songs.size() == 1; }, 10000));
    // Joined mid-song: written into the Incomplete folder from its start.
    ASSERT_TRUE(Grows("Incomplete/Long Song.mp3", 20000));
    server.Kill();
    // The server stays down until the rip has been refused again.
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return lost >= 2; }, 10000));
    ASSERT_TRUE(server.Restart()) << server.Error();
    // The source starts a new stream; the station names the same song again, then the next ones.
    ASSERT_TRUE(server.SetTitle("Long Song"));
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return statuses.back() == "Ripping"; }, 20000));
    // Each title shows in a file of its own, wherever the rules put it (a source coming back
    // may be reconnected more than once before it settles).
    for (const char* title : {"Next Song", "Third Song", "Fourth Song"}) {
        ASSERT_TRUE(server.SetTitle(title));
        ASSERT_TRUE(dispatcher.PumpUntil([&] { return songs.back() == title; }, 15000));
        const std::string file = std::string(title) + ".mp3";
        const auto from = Size(file.c_str()) + Size(("Incomplete/" + file).c_str());
        ASSERT_TRUE(dispatcher.PumpUntil(
            [&] { return Size(file.c_str()) + Size(("Incomplete/" + file).c_str()) >= from + 16000; }, 15000));
    }
    Stop();
    EXPECT_EQ(statuses.back(), "Stopped");
    // The cut song holds the first source's stream alone: it decodes from start to end. What
    // the new connection sent before its first title is a partial file of its own.
    ExpectCleanMp3(folder / "Incomplete/Long Song.mp3");
    std::set<std::string> apart;
    for (const auto& entry : fs::directory_iterator(folder / "Incomplete")) apart.insert(entry.path().filename().string());
    EXPECT_GE(apart.size(), 3u) << "the cut song, what followed the outage, the song cut by the stop";
    EXPECT_TRUE(apart.count("Fourth Song.mp3"));
    // Between two titles of one settled connection, a whole song.
    ExpectCleanMp3(folder / "Third Song.mp3");
    EXPECT_FALSE(fs::exists(folder / "Fourth Song.mp3"));
}

TEST_F(IcecastRip, TheBurstReplayedOnReconnectingIsNotDoubled) {
    ASSERT_TRUE(server.SetTitle("Song"));
    radio->StartRip(server.StreamUrl(), folder.string() + "/", "");
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return songs.size() == 1; }, 10000));
    ASSERT_TRUE(Grows("Incomplete/Song.mp3", 80000));  // more than the 64 KB burst
    for (int drop = 0; drop < 2; ++drop) {
        // On a loaded machine the rip may be between two connections just then: drop it once
        // it is listening.
        ASSERT_TRUE(dispatcher.PumpUntil([&] { return server.DropListeners() == 1; }, 10000));
        ASSERT_TRUE(dispatcher.PumpUntil([&] { return statuses.back() == "Reconnecting..."; }, 10000));
        ASSERT_TRUE(dispatcher.PumpUntil([&] { return statuses.back() == "Ripping"; }, 10000));
        ASSERT_TRUE(Grows("Incomplete/Song.mp3", 40000));
    }
    Stop();
    // The replay matched: one song, one file.
    EXPECT_EQ(songs, std::vector<std::string>{"Song"});
    ExpectCleanMp3(folder / "Incomplete/Song.mp3");
}

TEST_F(IcecastRip, ARepeatedTitleKeepsBothRecordings) {
    ASSERT_TRUE(server.SetTitle("Hit"));
    radio->StartRip(server.StreamUrl(), folder.string() + "/", "");
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return songs.size() == 1; }, 10000));
    ASSERT_TRUE(Grows("Incomplete/Hit.mp3", 16000));
    for (const char* title : {"Other", "Hit", "After"}) {
        ASSERT_TRUE(server.SetTitle(title));
        ASSERT_TRUE(dispatcher.PumpUntil([&] { return songs.back() == title; }, 15000));
        ASSERT_TRUE(Grows((std::string(title) + ".mp3").c_str(), 16000));
    }
    const auto firstSize = Size("Incomplete/Hit.mp3");
    Stop();
    // The first recording was joined mid-song (set apart), the second is whole.
    EXPECT_EQ(Size("Incomplete/Hit.mp3"), firstSize);
    for (const char* name : {"Incomplete/Hit.mp3", "Other.mp3", "Hit.mp3", "Incomplete/After.mp3"})
        ExpectCleanMp3(folder / name);
}

TEST(EngineWithIcecast, SongsSplitByTitleAreValidMp3) {
    if (!IcecastServer::Available()) GTEST_SKIP() << "icecast2 or ffmpeg not installed";
    IcecastServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    ASSERT_TRUE(server.SetTitle("First Song"));

    fs::path folder = fs::temp_directory_path() / ("wt-icecast-rip-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    QueueDispatcher dispatcher;
    std::vector<std::string> songs;
    bool ended = false;
    {
        TNetRadio radio(dispatcher);
        radio.OnNewSong = [&](TNetRadioChannel*, const std::string& title) { songs.push_back(title); };
        radio.OnChannelTerminating = [&](TNetRadioChannel*) { ended = true; };
        struct CloseOnExit {  // a failed assertion must not leave the channel waiting on a hand-off
            QueueDispatcher& d;
            ~CloseOnExit() { d.Close(); }
        } closer{dispatcher};
        radio.StartRip(server.StreamUrl(), folder.string() + "/", "");
        ASSERT_TRUE(dispatcher.PumpUntil([&] { return songs.size() == 1; }, 10000));
        // Some audio of the first song before the title changes.
        // (Joined mid-song, it is written among the partial ones.)
        ASSERT_TRUE(dispatcher.PumpUntil([&] { std::error_code ec;
                                               return fs::file_size(folder / "Incomplete/First Song.mp3", ec) > 16000 && !ec; },
                                         15000));
        ASSERT_TRUE(server.SetTitle("Second Song"));
        ASSERT_TRUE(dispatcher.PumpUntil([&] { return songs.size() == 2; }, 10000));
        // Half a second of audio or more in the second song.
        dispatcher.PumpUntil([&] { return fs::exists(folder / "Second Song.mp3") &&
                                          fs::file_size(folder / "Second Song.mp3") > 8000; }, 15000);
        radio.StopAll();
        ASSERT_TRUE(dispatcher.PumpUntil([&] { return ended; }, 5000));
        // The player decodes the same stream (into the null output on a machine without sound).
        std::vector<std::string> played;
        radio.OnPlayerTitle = [&](const std::string& title) { played.push_back(title); };
        radio.Play(server.StreamUrl());
        // The server's burst of past audio may carry the earlier title first.
        EXPECT_TRUE(dispatcher.PumpUntil(
            [&] { return radio.Player()->DecodedFrames() > 20 && !played.empty() && played.back() == "Second Song"; },
            10000));
        radio.StopPlaying();
        dispatcher.Close();
    }
    EXPECT_EQ(songs, (std::vector<std::string>{"First Song", "Second Song"}));
    // Joined mid-song and cut by the stop: both partial, set apart.
    EXPECT_GT(DecodedFrames(folder / "Incomplete/First Song.mp3"), 10);
    EXPECT_GT(DecodedFrames(folder / "Incomplete/Second Song.mp3"), 10);
    for (const char* name : {"Incomplete/First Song.mp3", "Incomplete/Second Song.mp3"}) ExpectCleanMp3(folder / name);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace wt::test
