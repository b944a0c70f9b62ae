// SPDX-License-Identifier: GPL-3.0-or-later
// HLS stations ripped song by song: a live playlist followed segment by segment, each fetched
// once; packed audio and transport stream segments give .aac files of the segments' own
// frames; titles from ID3 tags (cut at their frame) or #EXTINF (cut at their segment); a list
// that stops moving is reconnected and the song across it stays whole.
#include "HlsTestAudio.h"
#include "HlsTestStation.h"
#include "RipFixture.h"
#include "LoopbackHttpServer.h"
#include "engine/hls/HlsStream.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace wt {
namespace {

namespace fs = std::filesystem;
using test::HlsTestSegment;
using test::HlsTestStation;

// One test song: the title its file is named by, the pitch of its tone and the ADTS frames split
// from it.
struct Song {
    std::string title;
    int hertz;
    std::vector<std::string> frames;
};

// kept counts the songs the rip reports kept; tones holds the songs in the order the station plays
// them.
struct HlsRip : RipFixture {
    int kept = 0;
    std::vector<Song> tones;

    void SetUp() override {
        RipFixture::SetUp();
        radio->OnSongKept = [this](TNetRadioChannel*, const std::string&) { ++kept; };
        SongRules rules;
        rules.boundarySeconds = 0;  // the cut exactly where the title applies
        rules.writeTags = false;    // the files are compared with the segments' frames
        radio->SetSongRules(rules);
        fs::create_directories(folder / "made");
        // Four three-second tones of different pitches, so a file's pitch shows which song it
        // holds.
        for (auto [title, hertz] : {std::pair{"A", 440}, {"B", 880}, {"C", 660}, {"D", 550}}) {
            const std::string tone = test::MakeAdtsTone(folder / "made", hertz, 3.0);
            // Without ffmpeg AAC the test is skipped; each test also returns early when tones is
            // empty.
            if (tone.empty()) GTEST_SKIP() << "ffmpeg cannot make AAC here";
            tones.push_back({title, hertz, test::SplitFrames(tone)});
        }
    }

    // Cuts the songs, in order, into segments of perSegment frames.
    std::vector<HlsTestSegment> PackedSegments(std::size_t perSegment) const {
        std::vector<test::ToneSong> played;
        for (const Song& song : tones) played.push_back({song.title, song.frames});
        return test::PackedSegments(played, perSegment);
    }

    // Rips until `wholeSongs` songs have been kept, then stops.
    void RipUntilKept(const std::string& url, int wholeSongs) {
        // The folder is passed with a trailing slash.
        radio->StartRip(url, folder.string() + "/", "");
        ASSERT_TRUE(Pump([&] { return kept >= wholeSongs; }))
            << songs.size() << " songs, " << kept << " kept";
        radio->StopAll();
        // Waits for the rip to report its end after the stop.
        ASSERT_TRUE(Pump([&] { return !ended.empty(); }));
    }

    // Checks the file Tone - <title>.aac: its exact bytes when sameBytes, then its frame count,
    // and that its pitch is within 3% of the tone's, so within 13.2 Hz for 440 Hz.
    void ExpectWholeSong(const Song& song, bool sameBytes) {
        const fs::path file = folder / ("Tone - " + song.title + ".aac");
        SCOPED_TRACE(file.string());
        const std::string bytes = ReadFile(file);
        if (sameBytes) {
            EXPECT_EQ(bytes, test::Joined(song.frames, 0, song.frames.size()));
        }
        EXPECT_EQ(test::SplitFrames(bytes).size(), song.frames.size());
        const auto hertz = test::ToneHertz(file);
        ASSERT_TRUE(hertz.has_value()) << "ffmpeg cannot decode it";
        EXPECT_NEAR(*hertz, song.hertz, song.hertz * 0.03);
    }
};

// The rip joins song A mid-way, so only B and C, the first two kept, are checked whole, and A is
// set apart as incomplete.
TEST_F(HlsRip, PackedAudioIsCutAtTheFrameItsId3TitleNamesAndEverySegmentIsFetchedOnce) {
    if (tones.empty()) return;
    HlsTestStation station(PackedSegments(40), ".aac");
    RipUntilKept(station.MasterUrl(), 2);
    ExpectWholeSong(tones[1], true);
    ExpectWholeSong(tones[2], true);
    // Joined mid-way: set apart.
    EXPECT_TRUE(fs::exists(folder / "Incomplete" / "Tone - A.aac"));
    // Every segment of the live list must have been fetched exactly once.
    for (const auto& [index, count] : station.SegmentFetches()) EXPECT_EQ(count, 1) << "segment " << index;
    ASSERT_GE(songs.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(songs.begin(), songs.begin() + 3),
              (std::vector<std::string>{"Tone - A", "Tone - B", "Tone - C"}));
}

// Here the titles come from each segment's #EXTINF attributes, so songs are cut between one-second
// segments.
TEST_F(HlsRip, TransportStreamSegmentsGiveTheirAacFramesAndExtinfTitlesCutAtTheSegment) {
    if (tones.empty()) return;
    std::vector<HlsTestSegment> segments;
    for (const Song& song : tones) {
        const auto ts = test::TsSegments(folder / "made", test::Joined(song.frames, 0, song.frames.size()), 1.0);
        if (ts.empty()) GTEST_SKIP() << "ffmpeg cannot make MPEG-TS here";
        for (const auto& bytes : ts) segments.push_back({bytes, "title=\"" + song.title + "\",artist=\"Tone\"", false});
    }
    HlsTestStation station(segments, ".ts");
    RipUntilKept(station.MediaUrl(), 2);
    // The segments are made by ffmpeg, so only the frame count and pitch are checked, not the
    // bytes.
    ExpectWholeSong(tones[1], false);
    ExpectWholeSong(tones[2], false);
}

TEST_F(HlsRip, AListThatStopsMovingIsReconnectedAndTheSongAcrossTheStallStaysWhole) {
    if (tones.empty()) return;
    // Song A fills about three segments of 40 frames, song B the next three: the list stops
    // with B half-way through the window, until the rip has reconnected.
    HlsTestStation station(PackedSegments(40), ".aac");
    // The list stops advancing at segment 2 until Release.
    station.HoldAt(2);
    radio->StartRip(station.MediaUrl(), folder.string() + "/", "");
    // Waits until the statuses show a reconnection.
    ASSERT_TRUE(Pump([&] {
        const auto& s = statuses[1];
        return std::find(s.begin(), s.end(), "Reconnecting...") != s.end();
    }));
    // By the stall both A and B have begun.
    EXPECT_EQ(songs, (std::vector<std::string>{"Tone - A", "Tone - B"}));
    station.Release();
    ASSERT_TRUE(Pump([&] { return kept >= 2; }));
    radio->StopAll();
    ASSERT_TRUE(Pump([&] { return !ended.empty(); }));
    ExpectWholeSong(tones[1], true);
    ExpectWholeSong(tones[2], true);
    // Segments fetched before the reconnection are not fetched again after it.
    for (const auto& [index, count] : station.SegmentFetches()) EXPECT_EQ(count, 1) << "segment " << index;
}

// The plain fixture, without tones, since none of these stations give audio.
TEST_F(RipFixture, HlsStationsThatCanNeverBeRippedEndWithTheReasonAndFetchLittle) {
    const std::string media = "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:7\n";
    std::string endless = media;
    while (endless.size() <= 1024 * 1024) endless += "#EXTINF:1,\nsegment-with-a-long-name.aac\n";
    const struct {
        const char* name;
        std::string list;
        test::ScriptedResponse segment;
        std::string status;
    } cases[] = {
        {"encrypted", media + "#EXT-X-KEY:METHOD=AES-128,URI=\"key\"\n#EXTINF:1,\ns.aac\n", {},
         "This HLS stream is encrypted (AES-128), which cannot be ripped. Stopped"},
        {"fragmented MP4", media + "#EXT-X-MAP:URI=\"init.mp4\"\n#EXTINF:1,\ns.m4s\n", {},
         "This HLS stream sends fragmented MP4 or byte ranges, which cannot be ripped. Stopped"},
        {"file scheme", media + "#EXTINF:1,\nfile:///etc/passwd\n", {},
         "This HLS playlist leads to an address that is not http or https. Stopped"},
        {"redirect to a file", media + "#EXTINF:1,\ns.aac\n", test::ScriptedResponse::Redirect("file:///etc/passwd"),
         "This HLS playlist leads to an address that is not http or https. Stopped"},
        {"a master naming itself", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nlist.m3u8\n", {},
         "This HLS playlist leads only to further playlists. Stopped"},
        {"a list that never ends", endless, {}, "This HLS playlist is too long for a radio station. Stopped"},
        {"a web page as segment", media + "#EXTINF:1,\ns.aac\n",
         test::ScriptedResponse::Ok("<!DOCTYPE html><html><body>Gone</body></html>"),
         "The segments of this HLS stream hold no MP3 or AAC audio. Stopped"},
        {"a huge segment", media + "#EXTINF:1,\ns.aac\n",
         test::ScriptedResponse::Ok(std::string(kHlsMaxSegmentBytes + 1, '\xFF'), "audio/aac"),
         "A segment of this HLS stream is larger than 16 MB. Stopped"},
    };
    // Each case gets its own server and cleared statuses; the list is served with the HLS content
    // type.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::LoopbackHttpServer server;
        server.Route("/list.m3u8", test::ScriptedResponse::Ok(c.list, "application/vnd.apple.mpegurl"));
        // Cases that script no segment answer route s.aac to the default response.
        server.Route("/s.aac", c.segment);
        statuses.clear();
        ended.clear();
        radio->StartRip(server.Url("/list.m3u8"), folder.string() + "/", "");
        ASSERT_TRUE(Pump([&] { return !ended.empty(); }));
        const auto& seen = statuses[1];
        ASSERT_GE(seen.size(), 2u);
        // The last two statuses are the case's reason and then Stopped.
        EXPECT_EQ(std::vector<std::string>(seen.end() - 2, seen.end()), (std::vector<std::string>{c.status, "Stopped"}));
        // No reconnection is tried for any of these stations.
        EXPECT_EQ(std::find(seen.begin(), seen.end(), "Reconnecting..."), seen.end());
        // The rip must give up within three requests.
        EXPECT_LE(server.RequestCount(), 3u);
    }
    // No case leaves a file in the folder.
    EXPECT_FALSE(fs::exists(folder) && !fs::is_empty(folder));
}

}  // namespace
}  // namespace wt
