// SPDX-License-Identifier: GPL-3.0-or-later
// What a rip keeps: whole songs in the station's folder, cut at the quiet gap between songs
// when the titles lag or lead them; partial songs, short items, ignored titles and repeats as
// the song rules say. The loopback station knows where every frame, title and gap is.
#include "RipFixture.h"

#include <filesystem>
#include <set>

namespace wt {
namespace {

namespace fs = std::filesystem;
using test::IcyGaps;
using test::IcyTestServer;

struct WholeSongs : RipFixture {
    int kept = 0;
    void StartOver() override {
        RipFixture::StartOver();
        kept = 0;
    }
    void SetUp() override {
        RipFixture::SetUp();
        radio->OnSongKept = [this](TNetRadioChannel*, const std::string&) { ++kept; };
    }
    // Rips the station until `title` is announced, `keptSongs` whole songs are kept and `done`
    // holds, then stops.
    void Rip(IcyTestServer& station, const SongRules& rules, const std::string& title, int keptSongs,
             const std::function<bool()>& done = [] { return true; }) {
        SongRules bare = rules;
        bare.writeTags = false;  // the files are compared with the bare stream
        radio->SetSongRules(bare);
        radio->StartRip(station.Url(), folder.string() + "/", "");
        ASSERT_TRUE(Pump([&] { return !songs.empty() && songs.back() == title && kept >= keptSongs && done(); }))
            << songs.size() << " songs, " << kept << " kept";
        radio->StopAll();
        ASSERT_TRUE(Pump([&] { return !ended.empty(); }));
    }
};

TEST_F(WholeSongs, TitlesThatLagOrLeadTheirSongsAreCutAtTheGapAndNothingIsLostOrDoubled) {
    // About 38 frames (one second) a block; the gaps lie a second before or after the titles.
    for (int shift : {-40, 0, 40}) {
        SCOPED_TRACE(shift);
        StartOver();
        IcyTestServer station({{"One", 6}, {"Two", 6}, {"Three", 6}, {"Four", 3}}, 16000, 0, 0, false,
                              IcyGaps{true, shift, 10});
        // Stopped once the last song's file holds all the station sent.
        Rip(station, SongRules{}, "Four", 2, [&] { return ReadFile(folder / "Four.mp3").size() == station.GapSong(3).size(); });
        EXPECT_EQ(ReadFile(folder / "Two.mp3"), station.GapSong(1));
        EXPECT_EQ(ReadFile(folder / "Three.mp3"), station.GapSong(2));
        // Joined mid-song and stopped mid-song: set apart, and together with the whole ones
        // exactly what the station sent from the first title on.
        EXPECT_EQ(Names(folder), (std::set<std::string>{"Incomplete", "Two.mp3", "Three.mp3"}));
        EXPECT_EQ(Names(folder / "Incomplete"), (std::set<std::string>{"One.mp3", "Four.mp3"}));
        EXPECT_EQ(ReadFile(folder / "Incomplete/One.mp3") + ReadFile(folder / "Two.mp3") +
                      ReadFile(folder / "Three.mp3") + ReadFile(folder / "Incomplete/Four.mp3"),
                  station.Song(0) + station.Song(1) + station.Song(2) + station.Song(3));
    }
}

TEST_F(WholeSongs, ASongAfterAnIgnoredItemIsCutAtItsGapLikeAnyOther) {
    // The advert's audio is kept nowhere, but the next song's gap may lie in it (a title that
    // lags) or after the title (one that leads): either way the song starts at its gap.
    for (int shift : {-40, 40}) {
        SCOPED_TRACE(shift);
        StartOver();
        IcyTestServer station({{"One", 6}, {"Advertisement", 4}, {"Two", 6}, {"Three", 3}}, 16000, 0, 0, false,
                              IcyGaps{true, shift, 10});
        SongRules rules;
        rules.ignoredTitles = {"advert*"};
        Rip(station, rules, "Three", 1, [&] { return ReadFile(folder / "Three.mp3").size() == station.GapSong(3).size(); });
        EXPECT_EQ(ReadFile(folder / "Two.mp3"), station.GapSong(2));
        EXPECT_EQ(Names(folder), (std::set<std::string>{"Incomplete", "Two.mp3"}));
    }
}

TEST_F(WholeSongs, WithoutTheGapSearchTheCutIsWhereTheTitleArrives) {
    IcyTestServer station({{"One", 6}, {"Two", 6}, {"Three", 3}}, 16000, 0, 0, false, IcyGaps{true, -40, 10});
    SongRules rules;
    rules.boundarySeconds = 0;
    Rip(station, rules, "Three", 1);
    EXPECT_EQ(ReadFile(folder / "Two.mp3"), station.Song(1));
}

TEST_F(WholeSongs, AnOutageThatDoesNotResumeSeamlesslyLeavesTwoPartialFilesAndNothingOfTheNextConnectionInTheCutSong) {
    // The server drops every listener after 6 blocks and, like a restarted source, goes on a
    // block further: the cut song lacks its end; what the new connection sends before its
    // first title is a partial file of its own; that first title starts a partial song too
    // (it may have begun before the connection), the one after it a whole one.
    IcyTestServer station({{"Long", 8}, {"Next", 2}, {"Mid", 2}, {"Last", 2}}, 2048, 0, 6);
    station.SkipBlockOnReconnect();
    Rip(station, SongRules{}, "Last", 1);
    EXPECT_GE(station.Connections(), 2);
    EXPECT_EQ(ReadFile(folder / "Mid.mp3"), station.Song(2));
    EXPECT_EQ(Names(folder), (std::set<std::string>{"Incomplete", "Mid.mp3"}));
    EXPECT_EQ(Names(folder / "Incomplete"),
              (std::set<std::string>{"Long.mp3", "Long (2).mp3", "Next.mp3", "Last.mp3"}));
    const std::string cut = ReadFile(folder / "Incomplete/Long.mp3");
    const std::string after = ReadFile(folder / "Incomplete/Long (2).mp3");
    const std::string whole = station.Song(0);
    ASSERT_FALSE(cut.empty());
    ASSERT_GT(after.size(), 1000u);
    EXPECT_EQ(whole.rfind(cut, 0), 0u) << "the cut song is the song's start and nothing after it";
    EXPECT_LT(cut.size() + after.size(), whole.size()) << "a block was missed";
    EXPECT_NE(whole.find(after.substr(after.size() / 2)), std::string::npos) << "the second part is the song's";
    EXPECT_EQ(ReadFile(folder / "Incomplete/Next.mp3"), station.Song(1));
    EXPECT_EQ(kept, 1);
}

TEST_F(WholeSongs, ShortItemsAndIgnoredTitlesKeepNothingOfTheirOwn) {
    IcyTestServer station({{"Lead", 2},
                           {"Song A", 6},
                           {"Advertisement", 2},
                           {"Song B", 6},
                           {"Jingle", 1},
                           {"", 2},
                           {"Test", 2},
                           {"Song C", 6},
                           {"End", 2}},
                          16000);
    SongRules rules;
    rules.minimumSeconds = 3;
    rules.ignoredTitles = {"advert*"};
    Rip(station, rules, "End", 2);
    EXPECT_EQ(ReadFile(folder / "Song A.mp3"), station.Song(1));
    EXPECT_EQ(ReadFile(folder / "Song B.mp3"), station.Song(3));
    // "Test" is the station's name (its icy-name): an ID, like the empty title before it.
    EXPECT_EQ(ReadFile(folder / "Song C.mp3"), station.Song(7));
    EXPECT_EQ(Names(folder), (std::set<std::string>{"Incomplete", "Song A.mp3", "Song B.mp3", "Song C.mp3"}));
    EXPECT_EQ(Names(folder / "Incomplete"), (std::set<std::string>{"Lead.mp3", "Jingle.mp3", "End.mp3"}));
    EXPECT_EQ(kept, 3);
}

TEST_F(WholeSongs, ASongRecordedBeforeIsKeptTwiceKeptLongerOrSkipped) {
    struct Case {
        RepeatedSongs rule;
        std::set<std::string> files;
        std::size_t hit;  // the script's song the kept "Hit.mp3" holds
    };
    for (const Case& c : {Case{RepeatedSongs::KeepBoth, {"Hit.mp3", "Hit (2).mp3", "Other.mp3", "Incomplete"}, 1},
                          Case{RepeatedSongs::KeepLonger, {"Hit.mp3", "Other.mp3", "Incomplete"}, 3},
                          Case{RepeatedSongs::Skip, {"Hit.mp3", "Other.mp3", "Incomplete"}, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.rule));
        StartOver();
        IcyTestServer station({{"Lead", 2}, {"Hit", 3}, {"Other", 2}, {"Hit", 6}, {"Tail", 2}}, 16000);
        SongRules rules;
        rules.repeated = c.rule;
        Rip(station, rules, "Tail", c.rule == RepeatedSongs::Skip ? 2 : 3);
        EXPECT_EQ(Names(folder), c.files);
        EXPECT_EQ(ReadFile(folder / "Hit.mp3"), station.Song(c.hit));
        if (c.rule == RepeatedSongs::KeepBoth) {
            EXPECT_EQ(ReadFile(folder / "Hit (2).mp3"), station.Song(3));
        }
    }
}

}  // namespace
}  // namespace wt
