// SPDX-License-Identifier: GPL-3.0-or-later
// A watched station: connected, its songs held in the spool, and a song kept whole from its
// first frame when a wish names it as it starts, when a wish naming it comes mid-song, or
// when the user saves it; nothing of the songs around it, and nothing left in the spool.
#include "RipFixture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

namespace wt {
namespace {

namespace fs = std::filesystem;
using test::IcyTestServer;

// The size of the one file held in the spool (0 when none).
std::uintmax_t HeldBytes(const fs::path& spool) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(spool, error)) return fs::file_size(entry.path(), error);
    return 0;
}

struct Watch : RipFixture {
    fs::path wishList = folder / "Wish List";
    fs::path spool = folder / "spool";
    TNetRadioChannel* channel = nullptr;

    void StartWatch(IcyTestServer& station, const std::string& wishes, int spoolSeconds = 12 * 60) {
        RipOptions options = FastRetries();
        options.spoolFolder = spool.string();
        options.spoolSeconds = spoolSeconds;
        // The cut is where the title arrives: the held file is the song's from its title on.
        options.songs.boundarySeconds = 0;
        radio = std::make_unique<TNetRadio>(dispatcher, options);
        RipFixture::SetUp();
        channel = radio->StartWatch(station.Url(), wishList.string() + "/", wishes);
    }
    void WatchUntil(const std::string& title) {
        ASSERT_TRUE(Pump([&] { return !songs.empty() && songs.back() == title; })) << songs.size() << " songs";
        radio->StopAll();
        ASSERT_TRUE(Pump([&] { return !ended.empty(); }));
    }
};

TEST_F(Watch, AWishedSongThatStartsWhileWatchedIsKeptWholeAndNothingElse) {
    IcyTestServer station({{"Lead", 2}, {"Other", 3}, {"Wished Song", 4}, {"After", 3}, {"End", 2}}, 2048);
    StartWatch(station, "wished");
    WatchUntil("End");
    const auto& seen = statuses[channel->ID];
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Watching"), seen.end());
    EXPECT_EQ(Names(wishList), (std::set<std::string>{"Wished Song.mp3"}));
    EXPECT_EQ(ReadFile(wishList / "Wished Song.mp3"), station.Song(2));
    EXPECT_EQ(Names(spool), std::set<std::string>{}) << "held songs leave nothing behind";
}

TEST_F(Watch, ASongAskedForMidSongIsKeptFromItsStart) {
    // Asked for by a new wish, or by the user; the song is paced so that the request comes
    // while it plays, with its start held in the spool.
    for (bool byWish : {true, false}) {
        SCOPED_TRACE(byWish);
        StartOver();
        IcyTestServer station({{"Lead", 2}, {"Long Song", 80}, {"After", 2}}, 4096, 15);
        StartWatch(station, "");
        ASSERT_TRUE(Pump([&] { return !songs.empty() && songs.back() == "Long Song" && HeldBytes(spool) > 40000; }))
            << "the song's start is held";
        if (byWish) {
            channel->SetWishes("nothing\r\nlong song");
        } else {
            channel->SaveCurrentSong();
        }
        WatchUntil("After");
        EXPECT_EQ(Names(wishList), (std::set<std::string>{"Long Song.mp3"}));
        EXPECT_EQ(ReadFile(wishList / "Long Song.mp3"), station.Song(1));
        EXPECT_EQ(Names(spool), std::set<std::string>{});
    }
}

TEST_F(Watch, ASongAskedForByItsTitleBeforeItBeginsHereIsKeptWholeAndTheOneBeforeItIsNot) {
    // The user hears the station on another connection, whose title came first.
    IcyTestServer station({{"Lead", 2}, {"Other", 3}, {"Next Song", 4}, {"After", 2}}, 2048);
    StartWatch(station, "");
    radio->OnNewSong = [this](TNetRadioChannel* c, const std::string& title) {
        songs.push_back(title);
        if (title == "Other") c->SaveCurrentSong(" Next Song");
    };
    WatchUntil("After");
    EXPECT_EQ(Names(wishList), (std::set<std::string>{"Next Song.mp3"}));
    EXPECT_EQ(ReadFile(wishList / "Next Song.mp3"), station.Song(2));
}

TEST_F(Watch, HeldSongsLeftByAProgramThatWasKilledAreRemovedAtTheNextStart) {
    fs::create_directories(spool);
    std::ofstream(spool / "3.mp3") << "left over";
    std::ofstream(spool / "4.mp3") << "held by another process right now";
    fs::last_write_time(spool / "3.mp3", fs::file_time_type::clock::now() - std::chrono::hours(2));
    RipOptions options;
    options.spoolFolder = spool.string();
    TNetRadio started(dispatcher, options);
    EXPECT_EQ(Names(spool), std::set<std::string>{"4.mp3"});
}

TEST_F(Watch, ASongLongerThanTheSpoolIsKeptAsAPartialSong) {
    // 128 kbit/s: 16000 bytes a second, so the spool holds 4 s, about 16 blocks of this song.
    IcyTestServer station({{"Lead", 2}, {"Long Song", 100}, {"After", 2}}, 4096, 15);
    StartWatch(station, "", 4);
    bool grown = false;
    ASSERT_TRUE(Pump([&] {
        if (songs.empty() || songs.back() != "Long Song") return false;
        const auto held = HeldBytes(spool);
        if (held > 40000) grown = true;
        return grown && held < 32000;  // it started over
    }));
    channel->SaveCurrentSong();
    WatchUntil("After");
    EXPECT_EQ(Names(wishList), (std::set<std::string>{"Incomplete"}));
    const std::string kept = ReadFile(wishList / "Incomplete" / "Long Song.mp3");
    const std::string whole = station.Song(1);
    ASSERT_GT(kept.size(), 0u);
    EXPECT_LT(kept.size(), whole.size());
    EXPECT_EQ(whole.substr(whole.size() - kept.size()), kept) << "the song's end, from where the spool started over";
}

}  // namespace
}  // namespace wt
