// SPDX-License-Identifier: GPL-3.0-or-later
// A new user with an empty catalogue finds a station in the open directory from the window,
// adds it, and records it.
#include "AudioFileChecks.h"
#include "MainScreen.h"
#include "ProgramSession.h"

#include "IcyTestServer.h"
#include "LoopbackHttpServer.h"
#include "settings/SettingNames.h"

#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace wt::acceptance {
namespace {

// The test depends on the directory's url_resolved reaching the recorder, since the url field
// names another address on port 1 and not the station's own.
TEST(FindStationsStory, AStationFoundInTheDirectoryGetsItsGenreAndIsRipped) {
    // The later steps rely on two songs: the row's song column must move on to "Second Song", and
    // song 0's bytes must match the file of "First Song".
    test::IcyTestServer station({{"First Song", 2}, {"Second Song", 100}}, 2048, 30);
    test::LoopbackHttpServer directory;
    // The owner's address is a playlist; the directory resolved it to the stream.
    const std::string answer =
        R"([{"stationuuid":"u1","name":"Loopback FM","url":"http://127.0.0.1:1/listen.pls",)"
        R"("url_resolved":")" + station.Url() +
        R"(","tags":"loopback,test","country":"Nowhere","codec":"MP3","bitrate":128,"hls":0,"votes":7}])";
    // The handler ignores the request it is given, so every query the program sends gets the same
    // one-station answer.
    directory.SetHandler(
        [&](const test::RecordedRequest&) { return test::ScriptedResponse::Ok(answer, "application/json"); });
    // The catalogue starts empty and this is not a first start. The callback points the directory
    // servers at the loopback server before the program reads its settings.
    ProgramSession session({}, false, [&](TzIniData& settings) {
        settings.WriteString(setting::kDirectoryServers, directory.Url(""));
    });
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();

    bool added = false;
    session.answers.ThenAct([&](QWidget* dialog) {
        Click(dialog, "Search");
        QTreeWidget* results = nullptr;
        // Results arrive later than the click. The dialog may hold more than one tree, so the list
        // to use is the one that reaches exactly one row.
        ASSERT_TRUE(WaitFor([&] {
            for (auto* list : dialog->findChildren<QTreeWidget*>())
                if (list->topLevelItemCount() == 1) results = list;
            return results != nullptr;
        }));
        EXPECT_EQ(results->topLevelItem(0)->text(0), "Loopback FM");
        ClickItem(results, results->topLevelItem(0));
        Click(dialog, "Add to Catalogue");
        // The flag is set before Close, so the wait below passes only once the add click has run.
        added = true;
        Click(dialog, "Close");
    });
    Click(&w, "Find Stations");
    ASSERT_TRUE(WaitFor([&] { return added && session.answers.AllAnswered(); }));
    // The station's tags are "loopback,test". The test expects its genre node to be "loopback",
    // the first of them.
    ASSERT_TRUE(WaitFor([&] { return FindItem(BrowseTree(w), "loopback") != nullptr; }));
    EXPECT_EQ(Figure(w, "Total Radio Stations")->text(), "1");

    ASSERT_NO_FATAL_FAILURE(PickStation(w, "loopback", "Loopback FM"));
    Click(&w, "Download this station");
    QTreeWidgetItem* row = RipList(w)->topLevelItem(0);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(WaitFor([&] { return row->text(4) == "Second Song"; }, 15000));
    // "First Song" was cut into mid-way, so its file sits in the genre's Incomplete folder. Only
    // the bytes after the ID3v2 tag are compared with what the station sent.
    EXPECT_EQ(wt::test::AfterId3v2(ReadWhole(session.MusicFolder() + "loopback/Incomplete/First Song.mp3")), station.Song(0));
}

}  // namespace
}  // namespace wt::acceptance
