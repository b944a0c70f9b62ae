// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a desktop user handles it: made larger to see more, its dividers and columns
// moved and found again at the next start, a station found by typing, and a rip started with
// the keyboard alone.
#include "MainScreen.h"
#include "ProgramSession.h"

#include "IcyTestServer.h"
#include "SingleInstance.h"

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace wt::acceptance {
namespace {

namespace fs = std::filesystem;

// The rows of a list the user can see at once, whole or in part.
int RowsInSight(QTreeWidget* list) {
    int rows = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (!item->isHidden() && list->viewport()->rect().intersects(list->visualItemRect(item))) ++rows;
    }
    return rows;
}

QStringList ShownTitles(QTreeWidget* list) {
    QStringList titles;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (!list->topLevelItem(i)->isHidden()) titles << list->topLevelItem(i)->text(0);
    return titles;
}

QSplitterHandle* Divider(QWidget& window, Qt::Orientation orientation) {
    for (QSplitter* splitter : window.findChildren<QSplitter*>())
        if (splitter->orientation() == orientation) return splitter->handle(1);
    return nullptr;
}

QLineEdit* Filter(QWidget& window) {
    for (QLineEdit* edit : window.findChildren<QLineEdit*>())
        if (edit->accessibleName() == "Filter stations") return edit;
    return nullptr;
}

std::vector<StationRecord> ManyStations(int count) {
    std::vector<StationRecord> stations;
    for (int i = 0; i < count; ++i)
        stations.push_back(Station("Rock", "Rock " + std::to_string(i), 128, "http://127.0.0.1:9/" + std::to_string(i)));
    return stations;
}

TEST(WindowStory, ALargerWindowShowsMoreRowsAndTheLayoutIsFoundAgainAtTheNextStart) {
    ProgramSession session(ManyStations(80));
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();
    EXPECT_EQ(w.size(), QSize(752, 563)) << "a first start opens at the first layout's size";
    ClickItem(BrowseTree(w), FindItem(BrowseTree(w), "Rock"));
    ASSERT_TRUE(WaitFor([&] { return StationList(w)->topLevelItemCount() == 80; }));
    const int rowsBefore = RowsInSight(StationList(w));
    const int treeBefore = BrowseTree(w)->width();
    QAbstractButton* help = FindButton(&w, "Help");
    ASSERT_NE(help, nullptr);
    const QSize helpBefore = help->size();

    w.resize(1100, 850);  // the window manager's frame dragged by its corner
    ASSERT_TRUE(WaitFor([&] { return RowsInSight(StationList(w)) > rowsBefore + 5; }));
    EXPECT_GT(BrowseTree(w)->width(), treeBefore + 200) << "the tree takes the new width";
    EXPECT_EQ(help->size(), helpBefore) << "the Manage buttons keep their size";

    // The dividers and a column moved with the mouse.
    QSplitterHandle* pagesDivider = Divider(w, Qt::Vertical);
    QSplitterHandle* treeDivider = Divider(w, Qt::Horizontal);
    ASSERT_NE(pagesDivider, nullptr);
    ASSERT_NE(treeDivider, nullptr);
    const int listHeight = Pages(w)->height();
    Drag(pagesDivider, pagesDivider->rect().center(), pagesDivider->rect().center() - QPoint(0, 120));
    ASSERT_TRUE(WaitFor([&] { return Pages(w)->height() > listHeight + 100; }));
    const int treeWidth = BrowseTree(w)->width();
    Drag(treeDivider, treeDivider->rect().center(), treeDivider->rect().center() - QPoint(80, 0));
    ASSERT_TRUE(WaitFor([&] { return BrowseTree(w)->width() < treeWidth - 60; }));
    QHeaderView* header = StationList(w)->header();
    const int edge = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    Drag(header->viewport(), QPoint(edge, header->height() / 2), QPoint(edge + 90, header->height() / 2));
    ASSERT_TRUE(WaitFor([&] { return StationList(w)->columnWidth(0) > 320; }));
    const int pagesHeight = Pages(w)->height();
    const int treeWidthLeft = BrowseTree(w)->width();
    const int columnWidth = StationList(w)->columnWidth(0);

    // Closed from the title bar, and started again.
    session.answers.ThenPress("Yes");
    w.close();
    ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered() && !w.isVisible(); }));
    ASSERT_NO_FATAL_FAILURE(session.Restart());
    ui::TForm1& again = session.Window();
    EXPECT_EQ(again.size(), QSize(1100, 850));
    EXPECT_EQ(Pages(again)->height(), pagesHeight);
    EXPECT_EQ(BrowseTree(again)->width(), treeWidthLeft);
    EXPECT_EQ(StationList(again)->columnWidth(0), columnWidth);
}

TEST(WindowStory, TheFilterFindsAStationOfAnyGenreByTitleGenreOrAddress) {
    ProgramSession session({Station("Rock", "Rock FM", 128, "http://127.0.0.1:9/rock"),
                             Station("Jazz", "Jazz Cafe", 64, "http://127.0.0.1:9/cafe"),
                             Station("Jazz", "Smooth Lounge", 96, "http://127.0.0.1:9/lounge-jazz"),
                             Station("Talk", "News Hour", 32, "http://127.0.0.1:9/news")});
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();
    ClickItem(BrowseTree(w), GenresNode(w));  // the Genres branch: every station
    ASSERT_TRUE(WaitFor([&] { return StationList(w)->topLevelItemCount() == 4; }));

    ClickItem(BrowseTree(w), FindItem(BrowseTree(w), "Talk"));
    ClickTab(Pages(w), "Downloading");
    PressKeyHere(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), Filter(w)) << "Ctrl+F goes to the filter";
    EXPECT_EQ(Pages(w)->tabText(Pages(w)->currentIndex()), "Browse");
    ClickItem(BrowseTree(w), GenresNode(w));
    ASSERT_TRUE(WaitFor([&] { return StationList(w)->topLevelItemCount() == 4; }));

    struct Case {
        const char* typed;
        QStringList shown;
    } cases[] = {
        {"jazz", {"Jazz Cafe", "Smooth Lounge"}},  // a genre, and an address
        {"CAFE", {"Jazz Cafe"}},                   // a title, any letter case
        {"jazz lounge", {"Smooth Lounge"}},        // every word
        {"polka", {}},
        {"", {"Rock FM", "Jazz Cafe", "Smooth Lounge", "News Hour"}},
    };
    for (const Case& c : cases) {
        PressKeyHere(Qt::Key_F, Qt::ControlModifier);  // selects what was typed before
        PressKeyHere(Qt::Key_Backspace);
        TypeHere(QString::fromLatin1(c.typed));
        EXPECT_EQ(ShownTitles(StationList(w)), c.shown) << c.typed;
    }
    // Esc empties it; choosing a genre keeps the text and filters the genre's list.
    TypeHere("rock");
    PressKeyHere(Qt::Key_Escape);
    EXPECT_EQ(Filter(w)->text(), "");
    TypeHere("smooth");
    ClickItem(BrowseTree(w), FindItem(BrowseTree(w), "Jazz"));
    ASSERT_TRUE(WaitFor([&] { return StationList(w)->topLevelItemCount() == 2; }));
    EXPECT_EQ(ShownTitles(StationList(w)), QStringList{"Smooth Lounge"});
}

TEST(WindowStory, AStationIsRippedWithTheKeyboardAlone) {
    test::IcyTestServer station({{"First Song", 3}, {"Second Song", 3}}, 4096, 40);
    ProgramSession session({Station("Jazz", "Jazz Cafe", 64, "http://127.0.0.1:9/"),
                             Station("Rock", "Rock FM", 128, station.Url()),
                             Station("Rock", "Rock Classics", 128, "http://127.0.0.1:9/")});
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() != nullptr; }));

    // Tab until the tree has the focus, then down the tree to Rock.
    for (int i = 0; i < 40 && QApplication::focusWidget() != BrowseTree(w); ++i) PressKeyHere(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), BrowseTree(w));
    for (int i = 0; i < 10 && !(BrowseTree(w)->currentItem() && BrowseTree(w)->currentItem()->text(0) == "Rock"); ++i)
        PressKeyHere(Qt::Key_Down);
    ASSERT_EQ(BrowseTree(w)->currentItem()->text(0), "Rock");
    ASSERT_TRUE(WaitFor([&] { return StationList(w)->topLevelItemCount() == 2; }));

    // Three presses from the tree to the list: the tabs, the filter, the list.
    PressKeyHere(Qt::Key_Tab);
    PressKeyHere(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Filter(w));
    PressKeyHere(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), StationList(w));
    // The next press reaches the toolbar.
    PressKeyHere(Qt::Key_Tab);
    auto* button = qobject_cast<QToolButton*>(QApplication::focusWidget());
    ASSERT_NE(button, nullptr) << "Tab reaches the toolbar";
    EXPECT_EQ(button->accessibleName(), "Add to Favorites");
    PressKeyHere(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), StationList(w));

    // Enter acts on the row the keyboard is on, though Tab only outlined it.
    ASSERT_NE(StationList(w)->currentItem(), nullptr);
    ASSERT_EQ(StationList(w)->currentItem()->text(0), "Rock FM");
    ASSERT_TRUE(StationList(w)->selectedItems().isEmpty());
    PressKeyHere(Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return RipList(w)->topLevelItemCount() == 1; }));
    EXPECT_EQ(RipList(w)->topLevelItem(0)->text(0), "Rock FM");
    // Joined mid-song, the first song is partial: set apart.
    const std::string song = session.MusicFolder() + "Rock/Incomplete/First Song.mp3";
    ASSERT_TRUE(WaitFor([&] { return fs::exists(song) && ReadWhole(song) == station.Song(0); }, 20000));

    // Tab to the rip (the Downloading page shows now), and Delete stops it.
    EXPECT_EQ(Pages(w)->tabText(Pages(w)->currentIndex()), "Downloading");
    for (int i = 0; i < 40 && QApplication::focusWidget() != RipList(w); ++i) PressKeyHere(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), RipList(w));
    PressKeyHere(Qt::Key_Delete);
    ASSERT_TRUE(WaitFor([&] { return RipList(w)->topLevelItemCount() == 0 || RipList(w)->topLevelItem(0)->text(2) != "Ripping"; }));
}

TEST(WindowStory, ASecondStartBringsTheWindowBackFromTheTrayAndHandsOverItsFiles) {
    ProgramSession session({Station("Rock", "Rock FM", 128, "http://127.0.0.1:9/")});
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();
    // This process is the first instance: it holds the lock as the program entry does.
    app::SingleInstance lock(app::SingleInstance::LockFilePath(session.Profile()));
    ASSERT_TRUE(lock.Acquire());
    const std::string list = session.music.Path() + "my radios.m3u";
    std::ofstream(list) << "#EXTM3U\n#EXTINF:-1,Imported FM\nhttp://127.0.0.1:9/imported\n";

    // Minimised into the tray: hidden, its icon shown (the offscreen screen has no tray, so the
    // test hides the window as the tray does).
    w.showMinimized();
    ASSERT_TRUE(WaitFor([&] { return w.isMinimized(); }));
    w.hide();
    TrayIcon(w)->show();

    session.answers.ThenPress("OK");  // the import's summary
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(session.Profile()));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        env.insert(name, QString::fromStdString(session.music.Path() + "second-start"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(QString::fromStdString(session.music.Path()));
    second.start(QStringLiteral(WT_PROGRAM_PATH), {"my radios.m3u"});  // a name relative to its folder
    ASSERT_TRUE(WaitFor([&] { return second.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    ASSERT_TRUE(WaitFor([&] { return w.isVisible() && !w.isMinimized(); }));
    EXPECT_FALSE(TrayIcon(w)->isVisible()) << "the tray icon follows the window";
    ASSERT_TRUE(WaitFor([&] { return Figure(w, "Total Radio Stations")->text() == "2"; }));
    ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered(); }));
    EXPECT_NE(FindItem(BrowseTree(w), "my radios"), nullptr);
}

TEST(WindowStory, SetOutputFolderOpensWhereTheSongsGoNow) {
    ProgramSession session({Station("Rock", "Rock FM", 128, "http://127.0.0.1:9/")});
    ASSERT_NO_FATAL_FAILURE(session.Start());
    QString shown;
    session.answers.Then([&](QWidget* chooser) {
        auto* dialog = qobject_cast<QFileDialog*>(chooser);
        ASSERT_NE(dialog, nullptr);
        shown = dialog->directory().absolutePath();
        QTest::keyClick(chooser, Qt::Key_Escape);
    });
    Click(&session.Window(), "Set Output Folder");
    ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered(); }));
    QString music = QString::fromStdString(session.music.Path());
    music.chop(1);
    EXPECT_EQ(shown, music);
}

}  // namespace
}  // namespace wt::acceptance
