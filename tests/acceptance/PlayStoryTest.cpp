// SPDX-License-Identifier: GPL-3.0-or-later
// A user listens: plays a station and stops it, previews a song while it is being ripped, and
// is told when a station cannot be played. (No sound server here: the audio goes nowhere.)
#include "MainScreen.h"
#include "ProgramSession.h"

#include "IcyTestServer.h"

#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace wt::acceptance {
namespace {

namespace fs = std::filesystem;

// Play and Stop go through the window's buttons, not a menu.
TEST(PlayStory, PlayShowsTheStationAndItsSongStopPlayingClearsIt) {
    test::IcyTestServer station({{"Playing Song", 100}}, 2048, 30);
    ProgramSession session({Station("Rock", "Rock FM", 128, station.Url())});
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();
    ASSERT_NO_FATAL_FAILURE(PickStation(w, "Rock", "Rock FM"));
    Click(&w, "Play current station");
    // The label gains the song only once the stream's title has arrived, so it is awaited.
    ASSERT_TRUE(WaitFor([&] { return Figure(w, "Now Playing")->text() == "Rock FM: Playing Song"; }));
    Click(&w, "Stop playing");
    // Stop clears the label at once, back to its text for no station.
    EXPECT_EQ(Figure(w, "Now Playing")->text(), "No Radio Station Selected...");
    EXPECT_EQ(session.answers.Seen(), QStringList{});
}

TEST(PlayStory, PlayingAStationThatRefusesSaysSo) {
    // The station's address refuses connections, so playing it fails.
    ProgramSession session({Station("Rock", "Gone FM", 128, "http://127.0.0.1:9/")});
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();
    // Only the genre is picked; the station is then played from its row's context menu.
    ClickItem(BrowseTree(w), FindItem(BrowseTree(w), "Rock"));
    ASSERT_TRUE(WaitFor([&] { return StationList(w)->topLevelItemCount() == 1; }));
    // The answer is queued before the action because the error box is modal and must be answered
    // as soon as it appears.
    session.answers.ThenPress("OK");
    ContextMenu(StationList(w), StationList(w)->topLevelItem(0), "Play");
    // Up to 20 s: the failing connection may take a while before the error box shows.
    ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered(); }, 20000));
    EXPECT_EQ(session.answers.Seen(), QStringList{"Unable to play this station!"});
    // The failure leaves Now Playing at its text for no station.
    EXPECT_EQ(Figure(w, "Now Playing")->text(), "No Radio Station Selected...");
}

TEST(PlayStory, PreviewPlaysWhatHasBeenRippedOfTheCurrentSong) {
    test::IcyTestServer station({{"Ripped Song", 200}}, 2048, 30);
    ProgramSession session({Station("Rock", "Rock FM", 128, station.Url())});
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();
    ASSERT_NO_FATAL_FAILURE(PickStation(w, "Rock", "Rock FM"));
    // The rip joins the song mid-way, so its file is written under Incomplete.
    Click(&w, "Download this station");
    QTreeWidgetItem* row = RipList(w)->topLevelItem(0);
    const std::string song = session.MusicFolder() + "Rock/Incomplete/Ripped Song.mp3";
    // The wait until more than 8192 bytes are on disk gives the preview something to copy.
    ASSERT_TRUE(WaitFor([&] { return fs::exists(song) && fs::file_size(song) > 8192; }, 15000));

    ContextMenu(RipList(w), row, "Preview This Song");
    EXPECT_EQ(Figure(w, "Now Playing")->text(), "Rock FM: Ripped Song");
    // Preview copies the part written so far into preview.mp3 in the profile folder.
    const std::string preview = session.Profile() + "preview.mp3";
    ASSERT_TRUE(fs::exists(preview));
    // The copy holds what had been written: the start of the growing song file.
    std::string copy = ReadWhole(preview), whole = ReadWhole(song);
    // The file already held more than 8192 bytes at the preview, so the copy does too.
    ASSERT_GT(copy.size(), 8192u);
    // The file keeps growing after the copy, so only its start is compared.
    EXPECT_EQ(whole.substr(0, copy.size()), copy);

    Click(&w, "Stop playing");
    EXPECT_EQ(Figure(w, "Now Playing")->text(), "No Radio Station Selected...");
}

}  // namespace
}  // namespace wt::acceptance
