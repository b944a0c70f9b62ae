// SPDX-License-Identifier: GPL-3.0-or-later
// A user records and plays an HLS station as any other: each song its own .aac file of the
// segments' own frames, tagged, in the genre's folder.
#include "AudioFileChecks.h"
#include "HlsTestAudio.h"
#include "HlsTestStation.h"
#include "MainScreen.h"
#include "ProgramSession.h"

#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace wt::acceptance {
namespace {

namespace fs = std::filesystem;

enum Column { kCaption, kBitRate, kStatus, kRipped, kSong, kKb };

// Four 3-second tones, as packed-audio segments of about a second, each song's first frame
// preceded by an ID3 tag that names it ("Tone - A" ...). Empty when ffmpeg cannot make them.
struct ToneStation {
    fs::path folder = fs::temp_directory_path() / ("wt-hls-story-" + std::to_string(::getpid()));
    std::vector<std::vector<std::string>> songs;
    std::vector<test::HlsTestSegment> segments;

    ToneStation() {
        fs::create_directories(folder);
        for (int hertz : {440, 880, 660, 550}) {
            const std::string tone = test::MakeAdtsTone(folder, hertz, 3.0);
            if (tone.empty()) return;
            songs.push_back(test::SplitFrames(tone));
        }
        std::vector<test::ToneSong> played;
        for (std::size_t song = 0; song < songs.size(); ++song) played.push_back({std::string(1, char('A' + song)), songs[song]});
        segments = test::PackedSegments(played, 43);
    }
    ~ToneStation() { fs::remove_all(folder); }
};

TEST(HlsStory, AnHlsStationIsRecordedSongBySongIntoPlayableAacFiles) {
    ToneStation tones;
    if (tones.segments.empty()) GTEST_SKIP() << "ffmpeg cannot make AAC here";
    test::HlsTestStation station(tones.segments, ".aac");
    ProgramSession session({Station("News", "HLS Radio", 64, station.MasterUrl())});
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();
    ASSERT_NO_FATAL_FAILURE(PickStation(w, "News", "HLS Radio"));
    Click(&w, "Download this station");
    ASSERT_EQ(RipList(w)->topLevelItemCount(), 1);
    QTreeWidgetItem* row = RipList(w)->topLevelItem(0);
    // The list moves on a segment a second: song C starts after about seven seconds.
    ASSERT_TRUE(WaitFor([&] { return row->text(kSong) == "Tone - C"; }, 30000)) << row->text(kStatus).toStdString();
    EXPECT_EQ(row->text(kStatus), "Ripping");
    EXPECT_EQ(row->text(kRipped), "1");
    Click(&w, "Stop ripping");

    const std::string news = session.MusicFolder() + "News/";
    const std::string whole = news + "Tone - B.aac";
    ASSERT_TRUE(WaitFor([&] { return fs::exists(whole); }));
    EXPECT_EQ(test::AfterId3v2(ReadWhole(whole)), test::Joined(tones.songs[1], 0, tones.songs[1].size()));
    EXPECT_TRUE(fs::exists(news + "Incomplete/Tone - A.aac"));
    if (auto errors = test::FfmpegDecodeErrors(whole)) {
        EXPECT_EQ(*errors, "");
    }
    if (auto tags = test::ProbedTags(whole)) {
        EXPECT_EQ((*tags)["title"], "B");
        EXPECT_EQ((*tags)["artist"], "Tone");
    }
    if (auto hertz = test::ToneHertz(whole)) {
        EXPECT_NEAR(*hertz, 880, 880 * 0.03);
    }
}

TEST(HlsStory, PlayingAnHlsStationShowsItsSong) {
    ToneStation tones;
    if (tones.segments.empty()) GTEST_SKIP() << "ffmpeg cannot make AAC here";
    test::HlsTestStation station(tones.segments, ".aac");
    ProgramSession session({Station("News", "HLS Radio", 64, station.MediaUrl())});
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();
    ASSERT_NO_FATAL_FAILURE(PickStation(w, "News", "HLS Radio"));
    Click(&w, "Play current station");
    ASSERT_TRUE(WaitFor([&] { return Figure(w, "Now Playing")->text() == "HLS Radio: Tone - A"; }, 20000))
        << Figure(w, "Now Playing")->text().toStdString();
    Click(&w, "Stop playing");
    EXPECT_EQ(session.answers.Seen(), QStringList{});
}

}  // namespace
}  // namespace wt::acceptance
