// SPDX-License-Identifier: GPL-3.0-or-later
// A user records stations: from a genre to song files on disk, many at once, stopped from the
// toolbar and the tray, into a folder of the user's choice, and the program closed mid-rip.
#include "AudioFileChecks.h"
#include "history/History.h"
#include "MainScreen.h"
#include "ProgramSession.h"

#include "IcyTestServer.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>

namespace wt::acceptance {
namespace {

namespace fs = std::filesystem;

// Column indexes of the Downloading list as these tests read them; kKb is the column whose text
// grows while a song is written.
enum Column { kCaption, kBitRate, kStatus, kRipped, kSong, kKb };

// Every text a column of the Downloading list has shown, in order, without repeats.
class ColumnHistory {
public:
    // Records on every dataChanged of the list's model; the list is the connection's context, so
    // the hook lasts as long as the list, and the object must be built before the changes it
    // should catch.
    ColumnHistory(QTreeWidget* list, int column) {
        QObject::connect(list->model(), &QAbstractItemModel::dataChanged, list,
                         [this, list, column](const QModelIndex& from, const QModelIndex& to) {
                             for (int r = from.row(); r <= to.row(); ++r) {
                                 // A change range that does not span the watched column adds
                                 // nothing, whichever rows it covers.
                                 if (column < from.column() || column > to.column()) continue;
                                 QString text = list->topLevelItem(r)->text(column);
                                 // Only a text differing from the last one kept is added, so "A,
                                 // A, B, A" is kept as "A, B, A".
                                 if (texts.isEmpty() || texts.back() != text) texts << text;
                             }
                         });
    }
    QStringList texts;
};

TEST(RipStory, GenreThenStationThenDownloadWritesEachSongAndStopRippingEndsIt) {
    // Three short songs, so the rip gets through the first two and reaches "Third" well within the
    // 20-second wait below.
    test::IcyTestServer station({{"First Song", 3}, {"Second Song", 3}, {"Third", 3}}, 4096, 40);
    // The Jazz station is never chosen; it gives the catalogue a second genre, so the station list
    // must narrow to Rock after the genre click.
    ProgramSession session({Station("Rock", "Rock FM", 128, station.Url()),
                             Station("Jazz", "Jazz Cafe", 64, "http://127.0.0.1:9/")});
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();

    ClickItem(BrowseTree(w), FindItem(BrowseTree(w), "Rock"));
    ASSERT_TRUE(WaitFor([&] { return ColumnTexts(StationList(w), 0) == QStringList{"Rock FM"}; }));
    EXPECT_EQ(ColumnTexts(StationList(w), 1), QStringList{"128"});
    ClickItem(StationList(w), StationList(w)->topLevelItem(0));

    // Built before the download starts so that the very first status, "Connecting...", is caught.
    ColumnHistory status(RipList(w), kStatus), kb(RipList(w), kKb);
    Click(&w, "Download this station");
    EXPECT_EQ(Pages(w)->tabText(Pages(w)->currentIndex()), "Downloading");
    ASSERT_EQ(RipList(w)->topLevelItemCount(), 1);
    QTreeWidgetItem* row = RipList(w)->topLevelItem(0);
    EXPECT_EQ(row->text(kCaption), "Rock FM");
    EXPECT_EQ(row->text(kBitRate), "128");
    // Once "Third" is the current song, the first two songs have ended and their files are closed.
    ASSERT_TRUE(WaitFor([&] { return row->text(kSong) == "Third"; }, 20000));
    // Only whole songs count: the first was joined mid-song.
    EXPECT_EQ(row->text(kRipped), "1");
    EXPECT_EQ(Figure(w, "Total Ripped Songs")->text(), "1");
    ASSERT_GE(status.texts.size(), 2);
    EXPECT_EQ(status.texts.front(), "Connecting...");
    EXPECT_TRUE(status.texts.contains("Ripping"));
    EXPECT_GE(kb.texts.size(), 3) << "the size grows while a song is written";

    // MusicFolder ends in a slash, since genre folders are appended to it directly.
    const std::string rock = session.MusicFolder() + "Rock/";
    // The joined song lands under "Incomplete/"; AfterId3v2 drops the tag written in front, so the
    // bytes compare with what the server sent for that song.
    EXPECT_EQ(wt::test::AfterId3v2(ReadWhole(rock + "Incomplete/First Song.mp3")), station.Song(0));
    EXPECT_EQ(wt::test::AfterId3v2(ReadWhole(rock + "Second Song.mp3")), station.Song(1));
    // Each song written is a row of the history in the user's data folder.
    HistoryDb history(session.Profile() + kHistoryFileName);
    // Looks only at the ten most recent history rows, enough for the three songs of this story,
    // and returns a copy of the matching row.
    auto rowOf = [&](const std::string& path) -> std::optional<Recording> {
        for (const Recording& r : history.Latest(10))
            if (r.path == path) return r;
        return std::nullopt;
    };
    // History rows may be written after the song's file, so both are awaited before they are read.
    ASSERT_TRUE(WaitFor([&] { return rowOf(rock + "Second Song.mp3") && rowOf(rock + "Incomplete/First Song.mp3"); }));
    const Recording second = *rowOf(rock + "Second Song.mp3");
    EXPECT_EQ(second.kind, "whole");
    EXPECT_EQ(second.outcome, "kept");
    EXPECT_EQ(second.station, "Rock FM");
    EXPECT_EQ(second.genre, "Rock");
    EXPECT_EQ(second.title, "Second Song");
    // The recorded size equals the untagged song from the server, so the written tag is not
    // counted in it.
    EXPECT_EQ(second.bytes, static_cast<std::int64_t>(station.Song(1).size()));
    EXPECT_EQ(rowOf(rock + "Incomplete/First Song.mp3")->kind, "partial");
    // Tagged with the station and its genre as the catalogue knows them.
    if (auto tags = wt::test::ProbedTags(rock + "Second Song.mp3")) {
        EXPECT_EQ((*tags)["title"], "Second Song");
        EXPECT_EQ((*tags)["album"], "Rock FM");
        EXPECT_EQ((*tags)["genre"], "Rock");
    }

    // Asking again for a station already being ripped says so.
    ClickTab(Pages(w), "Browse");
    ClickItem(StationList(w), StationList(w)->topLevelItem(0));
    // The answer is queued before the click that raises the message, which is answered as it
    // appears.
    session.answers.ThenPress("OK");
    Click(&w, "Download this station");
    ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered(); }));
    EXPECT_EQ(session.answers.Seen(), QStringList{"This Radio Station is already in ripping list."});

    ClickTab(Pages(w), "Downloading");
    ClickItem(RipList(w), row);
    Click(&w, "Stop ripping");
    // The row goes as soon as the rip is stopped; closing the channel is awaited separately below.
    EXPECT_EQ(RipList(w)->topLevelItemCount(), 0);
    ASSERT_TRUE(WaitFor([&] { return w.Manager()->Channels().empty(); }));
    // What was received of the song in progress stays, set apart as a partial song.
    EXPECT_FALSE(ReadWhole(rock + "Incomplete/Third.mp3").empty());
    // The cut song stays only under "Incomplete/", never in the genre folder itself.
    EXPECT_FALSE(fs::exists(rock + "Third.mp3"));
}

TEST(RipStory, DownloadAllStartsEveryStationOfTheGenreStopAllAndTheTrayCancelThem) {
    // Songs of 50 blocks last long enough that all three stations are still on their first song
    // when stopped.
    test::IcyTestServer a({{"A1", 50}}, 2048, 40), b({{"B1", 50}}, 2048, 40), c({{"C1", 50}}, 2048, 40);
    ProgramSession session({Station("Pop", "Pop One", 128, a.Url()),
                             Station("Pop", "Pop Two", 128, b.Url()),
                             Station("Pop", "Pop Three", 96, c.Url())});
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();
    ClickItem(BrowseTree(w), FindItem(BrowseTree(w), "Pop"));
    ASSERT_TRUE(WaitFor([&] { return StationList(w)->topLevelItemCount() == 3; }));

    Click(&w, "Download all");
    // Rows appear in the order of the station list, one per station of the genre.
    EXPECT_EQ(ColumnTexts(RipList(w), kCaption), (QStringList{"Pop One", "Pop Two", "Pop Three"}));
    ASSERT_TRUE(WaitFor([&] { return ColumnTexts(RipList(w), kSong) == QStringList{"A1", "B1", "C1"}; }, 20000));
    Click(&w, "Stop all stations");
    EXPECT_EQ(RipList(w)->topLevelItemCount(), 0);
    ASSERT_TRUE(WaitFor([&] { return w.Manager()->Channels().empty(); }));

    // Again, and this time from the tray's menu.
    ClickTab(Pages(w), "Browse");
    // "Download all" is clicked from the Browse page, where the genre's stations are still listed.
    Click(&w, "Download all");
    // Waits on the manager's channels rather than the rows, so the tray cancel acts on rips that
    // are really running.
    ASSERT_TRUE(WaitFor([&] { return w.Manager()->Channels().size() == 3; }));
    PickFromMenu(TrayIcon(w)->contextMenu(), "Cancel All Rips");
    ASSERT_TRUE(WaitFor([&] { return RipList(w)->topLevelItemCount() == 0 && w.Manager()->Channels().empty(); }));
    // Each cancelled rip keeps its song in progress as a partial file.
    for (const char* song : {"A1", "B1", "C1"})
        EXPECT_TRUE(fs::exists(session.MusicFolder() + "Pop/Incomplete/" + song + ".mp3")) << song;
}

TEST(RipStory, TheListsMenusGreyWhatNeedsASelectionAndActOnTheRowRightClicked) {
    test::IcyTestServer station({{"Song", 200}}, 2048, 40);
    ProgramSession session({Station("Rock", "Rock FM", 128, station.Url())});
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();
    ClickItem(BrowseTree(w), FindItem(BrowseTree(w), "Rock"));
    ASSERT_TRUE(WaitFor([&] { return StationList(w)->topLevelItemCount() == 1; }));
    // Twenty pixels in and five above the bottom of the viewport, a point below the only row, so
    // the click hits no item.
    const auto belowTheRows = [](QTreeWidget* list) { return QPoint(20, list->viewport()->height() - 5); };

    // The empty part of the station list: nothing to download, favour or play.
    QMenu* menu = RightClick(StationList(w), belowTheRows(StationList(w)));
    ASSERT_NE(menu, nullptr);
    for (const char* entry : {"Download", "Add to Favorites", "Play", "Schedule recording..."})
        EXPECT_FALSE(CanPick(menu, entry)) << entry;
    EXPECT_TRUE(CanPick(menu, "Import Stations..."));
    // The menu is closed and awaited hidden before the next right click opens another.
    PressKey(menu, Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([&] { return !menu->isVisible(); }));

    // A right click on the station selects it, and its menu downloads it.
    menu = RightClick(StationList(w), StationList(w)->visualItemRect(StationList(w)->topLevelItem(0)).center());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(CanPick(menu, "Play"));
    PickFromMenu(menu, "Download");
    ASSERT_TRUE(WaitFor([&] { return ColumnTexts(RipList(w), kSong) == QStringList{"Song"}; }, 10000));

    // The same for the rips: the empty part stops nothing, the row's menu stops that rip.
    menu = RightClick(RipList(w), belowTheRows(RipList(w)));
    ASSERT_NE(menu, nullptr);
    for (const char* entry : {"Stop Ripping", "Preview This Song", "Open Folder"})
        EXPECT_FALSE(CanPick(menu, entry)) << entry;
    PressKey(menu, Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([&] { return !menu->isVisible(); }));
    // Escaping the rip list's menu has not stopped the rip.
    EXPECT_EQ(ColumnTexts(RipList(w), kStatus), QStringList{"Ripping"});
    menu = RightClick(RipList(w), RipList(w)->visualItemRect(RipList(w)->topLevelItem(0)).center());
    ASSERT_NE(menu, nullptr);
    PickFromMenu(menu, "Stop Ripping");
    ASSERT_TRUE(WaitFor([&] { return RipList(w)->topLevelItemCount() == 0 && w.Manager()->Channels().empty(); }));
    // Stopping from the row's menu also keeps the partial song.
    EXPECT_TRUE(fs::exists(session.MusicFolder() + "Rock/Incomplete/Song.mp3"));
}

TEST(RipStory, TwoStationsOfAGenrePlayingTheSameSongBothRecordIt) {
    // Both stations start with a song of the same title, so both rips want the same file name.
    test::IcyTestServer a({{"Same Song", 3}, {"After A", 100}}, 2048, 30);
    test::IcyTestServer b({{"Same Song", 3}, {"After B", 100}}, 2048, 30);
    ProgramSession session({Station("Pop", "Pop A", 128, a.Url()), Station("Pop", "Pop B", 128, b.Url())});
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();
    ClickItem(BrowseTree(w), FindItem(BrowseTree(w), "Pop"));
    ASSERT_TRUE(WaitFor([&] { return StationList(w)->topLevelItemCount() == 2; }));
    Click(&w, "Download all");
    ASSERT_TRUE(WaitFor([&] { return ColumnTexts(RipList(w), kSong) == QStringList{"After A", "After B"}; }, 20000));
    EXPECT_EQ(ColumnTexts(RipList(w), kStatus), (QStringList{"Ripping", "Ripping"}));
    const std::string pop = session.MusicFolder() + "Pop/";
    // The second rip of the same title gets " (2)" added; a set is compared so it does not matter
    // which station won the plain name.
    std::set<std::string> songs{wt::test::AfterId3v2(ReadWhole(pop + "Incomplete/Same Song.mp3")),
                                wt::test::AfterId3v2(ReadWhole(pop + "Incomplete/Same Song (2).mp3"))};
    EXPECT_EQ(songs, (std::set<std::string>{a.Song(0), b.Song(0)}));
}

TEST(RipStory, SetOutputFolderSendsLaterRipsToTheNewFolder) {
    test::IcyTestServer station({{"Song", 2}, {"Next", 2}}, 2048, 30);
    ProgramSession session({Station("Rock", "Rock FM", 128, station.Url())});
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();
    test::TempFolder elsewhere;

    // The folder choice is queued before the button opens the folder dialog.
    session.answers.ThenChooseFolder(elsewhere.Path());
    Click(&w, "Set Output Folder");
    ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered(); }));
    // The program makes a "Wavetrap Music" folder inside the chosen one and rebuilds its genre and
    // wish folders there.
    const std::string newRoot = elsewhere.Path() + "Wavetrap Music/";
    ASSERT_TRUE(WaitFor([&] { return fs::is_directory(newRoot + "Rock"); }));
    EXPECT_TRUE(fs::is_directory(newRoot + "Wish List"));

    ClickItem(BrowseTree(w), FindItem(BrowseTree(w), "Rock"));
    ASSERT_TRUE(WaitFor([&] { return StationList(w)->topLevelItemCount() == 1; }));
    // Double-clicking a station starts its download just as the button does.
    DoubleClickItem(StationList(w), StationList(w)->topLevelItem(0));  // double click downloads
    ASSERT_EQ(RipList(w)->topLevelItemCount(), 1);
    ASSERT_TRUE(WaitFor([&] { return RipList(w)->topLevelItem(0)->text(kSong) == "Next"; }, 15000));
    EXPECT_EQ(wt::test::AfterId3v2(ReadWhole(newRoot + "Rock/Incomplete/Song.mp3")), station.Song(0));
    // Nothing of the later rip goes to the old music folder.
    EXPECT_FALSE(fs::exists(session.MusicFolder() + "Rock/Incomplete/Song.mp3"));
}

TEST(RipStory, ClosingWhileRippingAsksFirstAndYesEndsTheRipsKeepingTheFiles) {
    test::IcyTestServer station({{"Long Song", 200}}, 2048, 30);
    ProgramSession session({Station("Rock", "Rock FM", 128, station.Url())});
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();
    ASSERT_NO_FATAL_FAILURE(PickStation(w, "Rock", "Rock FM"));
    Click(&w, "Download this station");
    const std::string file = session.MusicFolder() + "Rock/Incomplete/Long Song.mp3";
    // Waits until more than 4096 bytes are on disk, so a kept file can be told apart from an empty
    // one.
    ASSERT_TRUE(WaitFor([&] { return fs::exists(file) && fs::file_size(file) > 4096; }, 15000));

    // No: everything goes on.
    session.answers.ThenPress("No");
    // Exiting while a rip runs asks first; "No" leaves the window and the rip as they were.
    PickFromMenu(TrayIcon(w)->contextMenu(), "Exit");
    ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered(); }));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(RipList(w)->topLevelItem(0)->text(kStatus), "Ripping");

    session.answers.ThenPress("Yes");
    PickFromMenu(TrayIcon(w)->contextMenu(), "Exit");
    ASSERT_TRUE(WaitFor([&] { return !w.isVisible(); }));
    // The question was asked once for each exit.
    EXPECT_EQ(session.answers.Seen(),
              (QStringList{"Are you sure you want to quit Wavetrap?", "Are you sure you want to quit Wavetrap?"}));
    // Closing drops the window's manager, which ends the rips with it.
    EXPECT_FALSE(w.Manager()) << "the rips ended with the close";
    // The partial file is kept at least as large as before the close.
    EXPECT_GT(fs::file_size(file), 4096u);
}

}  // namespace
}  // namespace wt::acceptance
