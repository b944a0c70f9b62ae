// SPDX-License-Identifier: GPL-3.0-or-later
// From the Browse list to song files: a catalogue station that points at a scripted loopback
// station is downloaded through the window's command, shown in the Downloading list, stopped.
#include "AudioFileChecks.h"
#include "IcyTestServer.h"
#include "MainWindow.h"
#include "MainWindowTestApi.h"
#include "NetListItem.h"
#include "ScriptedDialogs.h"
#include "WindowTestSupport.h"
#include "platform/Clock.h"
#include "schedule/LocalTime.h"
#include "ui/schedule/ScheduleWiring.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using wt::test::Station;
using wt::ui::TForm1;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The window on a program folder that holds the stations, recording into music, started as at
// launch.
std::unique_ptr<TForm1> StartWindow(wt::test::ScriptedDialogs& dialogs, const wt::test::TempFolder& folder,
                                    const wt::test::TempFolder& music, const std::vector<wt::StationRecord>& stations,
                                    const std::vector<std::string>& wishes = {}) {
    wt::test::WriteCatalogue(folder.Path(), stations);
    {
        wt::TzIniData settings("cfg.dat", false, folder.Path());
        settings.WriteString("WorkingPath", music.Path() + "Wavetrap Music/");
        settings.WriteString("AdvertSite", "http://127.0.0.1:9");
        if (!wishes.empty()) settings.WriteStrings("Wishes", wishes);
    }
    auto window = std::make_unique<TForm1>(dialogs, folder.Path());
    EXPECT_TRUE(window->FormCreate());
    window->FormActivate();
    return window;
}

TEST(RipCommands, DownloadShowsTheRipAndWritesSongsUnderTheGenreFolder) {
    wt::test::IcyTestServer station({{"First Song", 2}, {"Second Song", 2}, {"Third", 1}}, 2048, 30);
    wt::test::TempFolder folder, music;
    wt::test::ScriptedDialogs dialogs;
    auto window = StartWindow(dialogs, folder, music, {Station("Rock", "Rock FM", 128, station.Url())});
    wt::ui::MainWindowTestApi(*window).TeTreeView1Change(window->Widgets().GenresRoot()->child(0));
    window->Widgets().BrowseList->setCurrentItem(window->Widgets().BrowseList->topLevelItem(0));

    wt::ui::MainWindowTestApi(*window).CustomItem1Click();
    EXPECT_EQ(window->Widgets().TeSPageControl1->currentIndex(), 1);
    ASSERT_EQ(window->Widgets().TeListView1->topLevelItemCount(), 1);
    QTreeWidgetItem* row = window->Widgets().TeListView1->topLevelItem(0);
    ASSERT_TRUE(wt::test::PumpUntil([&] { return row->text(4) == "Third"; }, 15000));
    EXPECT_EQ(row->text(0), "Rock FM");
    EXPECT_EQ(row->text(2), "Ripping");
    // Whole songs only: the first was joined mid-song.
    EXPECT_EQ(row->text(3), "1");
    EXPECT_EQ(window->Widgets().lTotalRippedSongs->text(), "1");

    wt::ui::MainWindowTestApi(*window).CustomItem1Click();  // the same station again
    EXPECT_EQ(dialogs.shown.back().text, "This Radio Station is already in ripping list.");

    window->Widgets().TeListView1->setCurrentItem(row);
    wt::ui::MainWindowTestApi(*window).TeSpeedButton9Click();
    EXPECT_EQ(window->Widgets().TeListView1->topLevelItemCount(), 0);
    ASSERT_TRUE(wt::test::PumpUntil([&] { return window->Manager()->Channels().empty(); }, 5000));

    fs::path genre = fs::path(music.Path()) / "Wavetrap Music" / "Rock";
    // Joined mid-song and stopped mid-song: partial, set apart, and not counted.
    EXPECT_EQ(wt::test::AfterId3v2(ReadFile(genre / "Incomplete/First Song.mp3")), station.Song(0));
    EXPECT_EQ(wt::test::AfterId3v2(ReadFile(genre / "Second Song.mp3")), station.Song(1));
    EXPECT_TRUE(fs::exists(genre / "Incomplete/Third.mp3"));
    // The count reaches the settings file with the next batch, within a second or so.
    EXPECT_TRUE(wt::test::PumpUntil([&] {
        return wt::TzIniData("cfg.dat", true, folder.Path()).ReadInteger("RippedSongs", 0) == 1;
    }, 5000));
}

// A station's bit rate in the Downloading list, whichever way its rip started: 0 ("unknown")
// leaves the cell empty, as the station list shows it.
TEST(RipCommands, AScheduledRipShowsTheBitRateAsTheStationListDoes) {
    wt::test::TempFolder folder, music;
    wt::test::ScriptedDialogs dialogs;
    // Nothing answers on port 9: the rows are what is looked at, not the recording.
    auto window = StartWindow(dialogs, folder, music,
                              {Station("Jazz", "Known Rate", 128, "http://127.0.0.1:9/known"),
                               Station("Jazz", "Unknown Rate", 0, "http://127.0.0.1:9/unknown")});
    wt::ManualClock clock;
    const wt::schedule::LocalDate day{2026, 6, 15};
    clock.SetUnixTime(wt::schedule::FromLocal(day, 10 * 3600));
    wt::ui::ScheduleWiring schedules(window->Parts(), clock);
    std::vector<wt::schedule::Schedule> list(2);
    for (int i = 0; i < 2; ++i) {
        list[i].stationId = i + 1;
        list[i].url = i == 0 ? "http://127.0.0.1:9/known" : "http://127.0.0.1:9/unknown";
        list[i].title = i == 0 ? "Known Rate" : "Unknown Rate";
        list[i].genre = "Jazz";
        list[i].date = day;
        list[i].startSecond = 10 * 3600;
    }
    schedules.Runner().SetSchedules(list);
    schedules.Poll();

    QTreeWidget* rips = window->Widgets().TeListView1;
    ASSERT_EQ(rips->topLevelItemCount(), 2);
    for (const auto& [caption, bitRate] : {std::pair{"Known Rate", "128"}, std::pair{"Unknown Rate", ""}}) {
        const auto found = rips->findItems(caption, Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1) << caption;
        EXPECT_EQ(found[0]->text(1), bitRate) << caption;
    }
}

TEST(RipCommands, AWishHitRipsIntoTheWishFolderAndKeepsOnlyWishedSongs) {
    wt::test::IcyTestServer station({{"THE BEATLES - HELP", 2}, {"Someone Else", 2}}, 2048, 10);
    wt::test::TempFolder folder, music;
    wt::test::ScriptedDialogs dialogs;
    auto window = StartWindow(dialogs, folder, music, {}, {"beatles"});

    wt::TWishInfo hit{station.Url(), "THE BEATLES - HELP", "Rock", "Beatles Radio"};
    wt::ui::MainWindowTestApi(*window).Radio_WishFound(hit);
    wt::ui::MainWindowTestApi(*window).Radio_WishFound(hit);  // the row is listed already
    ASSERT_EQ(window->Widgets().TeListView1->topLevelItemCount(), 1);
    QTreeWidgetItem* row = window->Widgets().TeListView1->topLevelItem(0);
    EXPECT_EQ(row->text(1), "Wish List");
    ASSERT_TRUE(wt::test::PumpUntil([&] { return row->text(2) == "Stopped"; }, 15000));

    fs::path wishes = fs::path(music.Path()) / "Wavetrap Music" / "Wish List";
    // The hit came mid-song: the wished song is partial, set apart and not counted.
    EXPECT_EQ(wt::test::AfterId3v2(ReadFile(wishes / "Incomplete/THE BEATLES - HELP.mp3")), station.Song(0));
    EXPECT_FALSE(fs::exists(wishes / "Someone Else.mp3"));
    EXPECT_EQ(window->Widgets().lTotalRippedWishedSongs->text(), "0");
}

}  // namespace
