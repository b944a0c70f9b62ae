// SPDX-License-Identifier: GPL-3.0-or-later
// A user looks back at what was recorded: rips a station from the window, opens Recordings,
// sees each song with its kind and what became of its file, sorts and filters the list, plays
// a recording, opens its folder and deletes its file; a file deleted outside the program shows
// as missing.
#include "MainScreen.h"
#include "ProgramSession.h"

#include "IcyTestServer.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace wt::acceptance {
namespace {

namespace fs = std::filesystem;

enum RipColumn { kRipCaption, kRipBitRate, kRipStatus, kRipped, kRipSong };
enum Column { kRecorded, kArtist, kTitle, kStation, kLength, kKind, kFile };

// The texts of a column in the rows the list shows, top to bottom.
QStringList ShownTexts(QTreeWidget* list, int column) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (!list->topLevelItem(i)->isHidden()) texts << list->topLevelItem(i)->text(column);
    return texts;
}

void ClickHeader(QTreeWidget* list, int column) {
    QHeaderView* header = list->header();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

TEST(RecordingsStory, TheHistoryListsEachSongAndTheUserFiltersPlaysAndDeletes) {
    test::IcyTestServer station({{"Joined", 2},
                                 {"Alpha Band - First Song", 3},
                                 {"Beta Band - Second Song", 3},
                                 {"Playing", 400}},
                                16000, 40);
    ProgramSession session({Station("Rock", "Rock FM", 128, station.Url())});
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();
    ASSERT_NO_FATAL_FAILURE(PickStation(w, "Rock", "Rock FM"));
    Click(&w, "Download this station");
    QTreeWidgetItem* rip = RipList(w)->topLevelItem(0);
    ASSERT_NE(rip, nullptr);
    ASSERT_TRUE(WaitFor([&] { return rip->text(kRipSong) == "Playing" && rip->text(kRipped) == "2"; }, 30000));

    ClickTab(Pages(w), "Recordings");
    QTreeWidget* list = RecordingList(w);
    ASSERT_TRUE(WaitFor([&] { return list->topLevelItemCount() == 3; }));
    EXPECT_EQ(ColumnTexts(list, kTitle), (QStringList{"Second Song", "First Song", "Joined"})) << "newest first";
    EXPECT_EQ(ColumnTexts(list, kArtist), (QStringList{"Beta Band", "Alpha Band", ""}));
    EXPECT_EQ(ColumnTexts(list, kStation), (QStringList{"Rock FM", "Rock FM", "Rock FM"}));
    EXPECT_EQ(ColumnTexts(list, kKind), (QStringList{"Whole", "Whole", "Partial"}));
    EXPECT_EQ(ColumnTexts(list, kFile), (QStringList{"Kept", "Kept", "Set apart"}));
    for (const QString& length : ColumnTexts(list, kLength))
        EXPECT_TRUE(QRegularExpression("^0:0[1-9]$").match(length).hasMatch()) << length.toStdString();
    QLabel* counts = Figure(w, "Whole songs recorded");
    EXPECT_EQ(counts->text(), "Whole songs today: 2 · in all: 2");

    // The rips end while the page shows: the song cut at the end appears without a restart.
    PickFromMenu(TrayIcon(w)->contextMenu(), "Cancel All Rips");
    ASSERT_TRUE(WaitFor([&] { return list->topLevelItemCount() == 4; }, 15000));
    EXPECT_EQ(list->topLevelItem(0)->text(kTitle), "Playing");
    EXPECT_EQ(list->topLevelItem(0)->text(kFile), "Set apart");

    ClickHeader(list, kTitle);
    EXPECT_EQ(ColumnTexts(list, kTitle), (QStringList{"First Song", "Joined", "Playing", "Second Song"}));
    ClickHeader(list, kRecorded);
    ClickHeader(list, kRecorded);
    EXPECT_EQ(ColumnTexts(list, kTitle), (QStringList{"Playing", "Second Song", "First Song", "Joined"}));

    QLineEdit* filter = TextField(w, "Filter recordings");
    Type(filter, "beta");
    EXPECT_EQ(ShownTexts(list, kTitle), QStringList{"Second Song"});
    ClickItem(list, list->topLevelItem(1));
    Click(&w, "Play this recording");
    EXPECT_EQ(Figure(w, "Now Playing")->text(), "Rock FM: Beta Band - Second Song");
    const std::string rock = session.MusicFolder() + "Rock/";
    Click(&w, "Open the recording's folder");
    ASSERT_FALSE(session.opened.empty());
    EXPECT_EQ(session.opened.back(), QUrl::fromLocalFile(QString::fromStdString(rock.substr(0, rock.size() - 1))));

    const std::string second = rock + "Beta Band - Second Song.mp3";
    ASSERT_TRUE(fs::exists(second));
    session.answers.ThenPress("Yes");
    Click(&w, "Delete the recording's file");
    ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered(); }));
    EXPECT_EQ(session.answers.Seen(), QStringList{QString::fromStdString("Delete the file \"" + second +
                                                                         "\"? It cannot be brought back.")});
    EXPECT_EQ(list->topLevelItem(1)->text(kFile), "Deleted");
    EXPECT_FALSE(fs::exists(second));
    EXPECT_TRUE(fs::exists(rock + "Alpha Band - First Song.mp3")) << "only the file asked for";

    // Back in the window (the question has closed), Ctrl+F goes to this page's filter and Esc
    // empties it; a file deleted outside the program is missing once the page shows again.
    w.activateWindow();
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() != nullptr; }));
    PressKeyHere(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), filter);
    EXPECT_EQ(Pages(w)->tabText(Pages(w)->currentIndex()), "Recordings");
    PressKeyHere(Qt::Key_Escape);
    EXPECT_EQ(ShownTexts(list, kTitle).size(), 4);
    fs::remove(rock + "Alpha Band - First Song.mp3");
    ClickTab(Pages(w), "Browse");
    ClickTab(Pages(w), "Recordings");
    ASSERT_TRUE(WaitFor([&] { return list->topLevelItemCount() == 4; }));
    EXPECT_EQ(ColumnTexts(list, kFile), (QStringList{"Set apart", "Deleted", "Missing", "Set apart"}));
    EXPECT_EQ(counts->text(), "Whole songs today: 2 · in all: 2") << "deleted songs were still recorded";
    Click(&w, "Stop playing");
}

}  // namespace
}  // namespace wt::acceptance
