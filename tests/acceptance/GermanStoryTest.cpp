// SPDX-License-Identifier: GPL-3.0-or-later
// The program started under a German locale (LANGUAGE=de, see CMakeLists.txt) speaks German:
// its window title, buttons, tabs, tree, lists and menus come from the German catalogue.
#include "UserActions.h"

#include "MainWindow.h"
#include "Program.h"
#include "TempFolder.h"
#include "UserDialogs.h"
#include "WindowTestSupport.h"

#include "settings/SettingNames.h"
#include "settings/zIniData.h"

#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace wt::acceptance {
namespace {

// A widget of the window by its accessible name.
template <typename Widget>
Widget* Named(QWidget& window, const QString& name) {
    // Unlike the helper in MainScreen.cpp, this one returns null instead of throwing. That lets
    // WaitFor poll until the widget appears. When several widgets share a name, the first found
    // wins.
    for (Widget* widget : window.findChildren<Widget*>())
        if (widget->accessibleName() == name) return widget;
    return nullptr;
}

TEST(GermanStory, UnderAGermanLocaleTheWindowShowsGermanCaptions) {
    // Both folders are temporary; the profile gets a catalogue with one Jazz station before the
    // program starts.
    test::TempFolder profile;
    test::TempFolder music;
    test::WriteCatalogue(profile.Path(), {test::Station("Jazz", "Loop Jazz", 128, "http://127.0.0.1:9/")});
    {
        // The store is kept in its own block, so it is gone before the program opens the same
        // profile.
        TzIniData store("cfg.dat", false, profile.Path());
        store.WriteString(setting::kWorkingPath, music.Path() + "Wavetrap Music/");
        store.WriteString(setting::kWishListingURL, "off");
    }
    ui::QtUserDialogs dialogs;
    // Any link the program asks to open is ignored.
    app::Program program(dialogs, profile.Path(), [](const QUrl&) {});
    ASSERT_TRUE(program.Start());
    ui::TForm1& w = program.Window();

    QTreeWidget* tree = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (tree = Named<QTreeWidget>(w, "Genres und Favoriten")) != nullptr; }));
    // The tree is filled after start, so the test waits for both roots and for Genres to be
    // expanded before reading the captions.
    ASSERT_TRUE(WaitFor([&] { return tree->topLevelItemCount() == 2 && tree->topLevelItem(0)->isExpanded(); }));
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Genres");
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "Favoriten");
    EXPECT_EQ(w.windowTitle(), "Wavetrap (Beta-Version)");
    // fromUtf8 keeps "Über", the one non-ASCII caption, intact when the literal becomes a QString.
    for (const char* caption : {"Genres verwalten", "Sender finden", "Aufnahmen planen", "Hilfe", "Über",
                                "Diesen Sender aufnehmen", "Alle aufnehmen"})
        EXPECT_NE(FindButton(&w, QString::fromUtf8(caption)), nullptr) << caption;
    QTabWidget* pages = Named<QTabWidget>(w, "Seiten");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->tabText(0), "Durchsuchen");
    EXPECT_EQ(pages->tabText(1), "Herunterladen");

    // The station's genre, its list with German columns, and the list's menu.
    ClickItem(tree, FindItem(tree, "Jazz"));
    QTreeWidget* stations = Named<QTreeWidget>(w, "Senderliste");
    ASSERT_NE(stations, nullptr);
    ASSERT_TRUE(WaitFor([&] { return FindItem(stations, "Loop Jazz") != nullptr; }));
    EXPECT_EQ(stations->headerItem()->text(0), "Radiosender");
    // The right click lands at the centre of the station's row, so the menu is the list's own row
    // menu.
    QMenu* menu = RightClick(stations, stations->visualItemRect(FindItem(stations, "Loop Jazz")).center());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(CanPick(menu, "Aufnehmen"));
    EXPECT_TRUE(CanPick(menu, QString::fromUtf8("Sender importieren...")));
    // The menu is closed so it does not stay open after the test.
    menu->close();
}

}  // namespace
}  // namespace wt::acceptance
