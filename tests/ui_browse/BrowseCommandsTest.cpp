// SPDX-License-Identifier: GPL-3.0-or-later
// The Browse commands on a real settings file and catalogue in a temporary program folder.
#include "ui/browse/BrowseCommands.h"
#include "ui/browse/FavoriteGroups.h"
#include "ui/browse/ManageGenresDialog.h"
#include "MainWindow.h"
#include "MainWindowTestApi.h"
#include "NetListItem.h"
#include "ScriptedDialogs.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include <deque>

namespace {

using wt::test::Children;
using wt::test::Column;
using wt::test::Station;
using wt::ui::TForm1;
using wt::ui::TNetListItem;

// Each test gets its own temporary program folder and music folder. It also gets scripted dialogs
// that give preset Yes/No answers and record every message shown. The window and the Browse
// commands are only built once a test calls Start.
struct BrowseFixture : ::testing::Test {
    wt::test::TempFolder folder;
    wt::test::TempFolder music;
    wt::test::ScriptedDialogs dialogs;
    std::unique_ptr<TForm1> window;
    std::unique_ptr<wt::ui::BrowseCommands> commands;
    // Each Favorites prompt takes one answer from the front of this queue. When the queue is empty
    // the prompt answers with an empty string, which the commands treat as a cancel.
    std::deque<QString> categories;   // answers of the Favorites dialog
    // Holds the group list that the commands offered on the most recent prompt. Each later prompt
    // overwrites it.
    QStringList offeredGroups;

    // The order matters. The catalogue and the WorkingPath setting are written first, and that
    // settings object goes out of scope before the window is created on the same folder. The
    // commands are installed before FormCreate and FormActivate run.
    void Start(const std::vector<wt::StationRecord>& stations) {
        wt::test::WriteCatalogue(folder.Path(), stations);
        {
            wt::TzIniData settings("cfg.dat", false, folder.Path());
            settings.WriteString("WorkingPath", music.Path() + "Wavetrap Music/");
        }
        window = std::make_unique<TForm1>(dialogs, folder.Path());
        // Points the advert site at a loopback address so the window contacts no outside host.
        window->Data().Settings().WriteString("AdvertSite", "http://127.0.0.1:9");
        // The prompt records what it was offered, then pops and returns the next scripted answer.
        commands = std::make_unique<wt::ui::BrowseCommands>(window->Parts(), [this](const QStringList& groups) {
            offeredGroups = groups;
            QString answer = categories.empty() ? QString() : categories.front();
            if (!categories.empty()) categories.pop_front();
            return answer;
        });
        commands->Install();
        ASSERT_TRUE(window->FormCreate());
        window->FormActivate();
    }
    // Setting the current item is followed by a direct call to the change handler. This way the
    // browse list shows the node's stations before the test goes on.
    void SelectNode(QTreeWidgetItem* node) {
        window->Widgets().TeTreeView1->setCurrentItem(node);
        wt::ui::MainWindowTestApi(*window).TeTreeView1Change(node);
    }
    // Changes only the browse list's current row, which is the row the commands act on.
    void SelectRow(int index) {
        window->Widgets().BrowseList->setCurrentItem(window->Widgets().BrowseList->topLevelItem(index));
    }
    // Returns the raw stored text, or "" when the setting is absent. Multi-value settings read
    // back as lines ending in CRLF.
    std::string Setting(const char* name) { return window->Data().Settings().ReadString(name, ""); }
};

TEST_F(BrowseFixture, AddToFavoritesCreatesGroupsMatchesCaseAndListsRepeats) {
    Start({Station("Pop", "Pop One", 128, "http://p/1"), Station("Pop", "Pop Two", 128, "http://p/2")});
    // Pop is the only genre. Row 1 is "Pop Two", whose ID 2 is what the favourites store.
    SelectNode(window->Widgets().GenresRoot()->child(0));
    SelectRow(1);
    // The five answers are used in order by the five addToFavorites calls below.
    categories = {"Best", "BEST", "", "Best", "wishes"};
    window->Hooks().addToFavorites();
    EXPECT_TRUE(offeredGroups.isEmpty());
    window->Hooks().addToFavorites();  // another letter case: the same group
    EXPECT_EQ(offeredGroups, QStringList{"Best"});
    window->Hooks().addToFavorites();  // cancelled: nothing changes
    window->Hooks().addToFavorites();  // the same station again is listed twice
    // Only one group name is stored. The group lists ID 2 three times: twice from "Best" and once
    // from "BEST", while the cancel added nothing.
    EXPECT_EQ(Setting("Favorites"), "Best\r\n");
    // The group was created as "Best" but is read here as "best", so setting names are matched
    // regardless of letter case.
    EXPECT_EQ(Setting("best"), "2\r\n2\r\n2\r\n");
    EXPECT_EQ(Children(window->Widgets().FavouritesRoot()), QStringList{"Best"});
    EXPECT_EQ(window->Widgets().lTotalFavorites->text(), "1");

    window->Hooks().addToFavorites();  // a name of one of the program's own settings
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // The refusal is a single message that names the group. Neither a "Wishes" setting nor a new
    // group name is written.
    EXPECT_TRUE(dialogs.shown[0].text.contains("wishes"));
    EXPECT_EQ(Setting("Wishes"), "");
    EXPECT_EQ(Setting("Favorites"), "Best\r\n");
}

TEST_F(BrowseFixture, DeleteThisFavoriteRemovesOneOccurrenceAndEmptyGroups) {
    Start({Station("Pop", "Pop One", 128, "http://p/1")});
    window->Data().Settings().WriteStrings("Favorites", {"Best", "Other"});
    window->Data().Settings().WriteStrings("Best", {"1", "1"});
    // The groups were written straight into the settings after start-up, so the Favorites tree is
    // rebuilt from them here. Best then shows ID 1 twice, as two rows.
    wt::ui::MainWindowTestApi(*window).Browse().LoadFavorites();
    SelectNode(window->Widgets().FavouritesRoot()->child(0));
    ASSERT_EQ(window->Widgets().BrowseList->topLevelItemCount(), 2);

    SelectRow(0);
    // The answer applies to the confirmation asked by the next command. A No leaves both entries
    // in place.
    dialogs.AnswerNo();
    window->Hooks().deleteFavorite();
    EXPECT_EQ(Setting("Best"), "1\r\n1\r\n");

    dialogs.AnswerYes();
    window->Hooks().deleteFavorite();
    EXPECT_EQ(Setting("Best"), "1\r\n");
    EXPECT_EQ(window->Widgets().BrowseList->topLevelItemCount(), 1);
    // The total counts groups (Best and Other), not entries, so it stays at 2.
    EXPECT_EQ(window->Widgets().lTotalFavorites->text(), "2");

    SelectRow(0);
    dialogs.AnswerYes();
    window->Hooks().deleteFavorite();
    // Removing a group's last entry deletes the group's own setting, its name in Favorites and its
    // tree node.
    EXPECT_FALSE(window->Data().Settings().ValueExists("Best"));
    EXPECT_EQ(Setting("Favorites"), "Other\r\n");
    EXPECT_EQ(Children(window->Widgets().FavouritesRoot()), QStringList{"Other"});
    EXPECT_EQ(window->Widgets().BrowseList->topLevelItemCount(), 0);
    EXPECT_EQ(window->Widgets().lTotalFavorites->text(), "1");

    // child(0) is now "Other". After a Yes, deleting the whole group leaves no groups and a total
    // of 0.
    SelectNode(window->Widgets().FavouritesRoot()->child(0));
    dialogs.AnswerYes();
    window->Hooks().deleteFavoriteGroup();
    EXPECT_EQ(Setting("Favorites"), "");
    EXPECT_EQ(window->Widgets().FavouritesRoot()->childCount(), 0);
    EXPECT_EQ(window->Widgets().lTotalFavorites->text(), "0");
}

TEST_F(BrowseFixture, DeletingStationsBlacklistsThemAndDropsEmptiedGenres) {
    Start({Station("Jazz", "Jazz One", 128, "http://j/1"), Station("Pop", "Pop One", 128, "http://p/1"),
           Station("Pop", "Pop Two", 128, "http://p/2"), Station("Rock", "Rock One", 96, "http://r/1")});
    // Four stations in three genres: Jazz, Pop and Rock.
    EXPECT_EQ(window->Widgets().lTotalGenres->text(), "3");

    // The last station of a genre: the node goes, the genre figure stays.
    SelectNode(window->Widgets().GenresRoot()->child(0));
    // child(0) is Jazz, and row 0 is its only station, "Jazz One".
    SelectRow(0);
    dialogs.AnswerYes();
    window->Hooks().deleteStation();
    EXPECT_EQ(Children(window->Widgets().GenresRoot()), (QStringList{"Pop", "Rock"}));
    EXPECT_EQ(window->Widgets().lTotalGenres->text(), "3");
    // The blacklist stores the deleted station's title, and the catalogue drops from 4 stations to
    // 3.
    EXPECT_EQ(Setting("BlackList"), "Jazz One\r\n");
    EXPECT_EQ(window->Data().Catalogue().StationCount(), 3);

    // Delete all on adjacent stations deletes and blacklists every one.
    SelectNode(window->Widgets().GenresRoot()->child(0));
    // Refusing the confirmation leaves the catalogue untouched. child(0) is now Pop, with its two
    // stations.
    dialogs.AnswerNo();
    window->Hooks().deleteAll();
    EXPECT_EQ(window->Data().Catalogue().StationCount(), 3);
    // The counter is sampled just before the confirmed delete. Both Pop titles reach the blacklist
    // while the counter rises by exactly one.
    const std::int32_t commits = window->Data().Settings().ChangeCounter();
    dialogs.AnswerYes();
    window->Hooks().deleteAll();
    EXPECT_EQ(window->Data().Catalogue().StationCount(), 1);
    EXPECT_EQ(Setting("BlackList"), "Jazz One\r\nPop One\r\nPop Two\r\n");
    EXPECT_EQ(window->Data().Settings().ChangeCounter(), commits + 1);  // one commit for the genre
    EXPECT_EQ(Children(window->Widgets().GenresRoot()), (QStringList{"Rock"}));
    // Unlike the single delete above, delete all brings the genre total down to match the one
    // genre left.
    EXPECT_EQ(window->Widgets().lTotalGenres->text(), "1");
}

TEST_F(BrowseFixture, ManageGenresDeletesEditsAndAddsStations) {
    Start({Station("Pop", "Pop One", 128, "http://p/1"), Station("Pop", "Pop Two", 128, "http://p/2"),
           Station("Pop", "Pop Three", 128, "http://p/3"), Station("Rock", "Rock One", 96, "http://r/1")});
    // The dialog opens on Pop, the first genre, and lists its three stations.
    wt::ui::TForm5 dialog(window->Parts(), *commands);
    EXPECT_EQ(dialog.TeSComboBox1->currentText(), "Pop");
    ASSERT_EQ(dialog.TeListBox1->count(), 3);

    // Delete the first station, then edit the row that moved up: it is "Pop Two" (ID 2).
    dialog.TeListBox1->setCurrentRow(0);
    dialogs.AnswerYes();
    // TeButton9Click deletes the current row after a Yes, and the deleted title goes to the
    // blacklist.
    dialog.TeButton9Click();
    EXPECT_EQ(Setting("BlackList"), "Pop One\r\n");
    ASSERT_EQ(dialog.TeListBox1->count(), 2);
    dialog.TeListBox1->setCurrentRow(0);
    // TeButton11Click loads the current row into the editor. TeButton12Click saves it, here moving
    // ID 2 into Rock, so Pop's list shrinks to "Pop Three".
    dialog.TeButton11Click();
    EXPECT_EQ(dialog.titleEdit->text(), "Pop Two");
    dialog.TeSComboBox2->setEditText("Rock");
    dialog.TeButton12Click();
    // DataSetGoto positions the catalogue on ID 2 so that CurrentStation returns it.
    ASSERT_TRUE(wt::ui::MainWindowTestApi(*window).DataSetGoto(2));
    EXPECT_EQ(window->Data().Catalogue().CurrentStation().Genre, "Rock");
    EXPECT_EQ(dialog.TeListBox1->count(), 1);

    // The editor refuses an empty title; a new station gets the next ID.
    dialog.TeButton10Click();
    dialog.urlEdit->setText("http://j/1");
    // A save with a URL but no title adds nothing. The count stays at 3: Pop Two, Pop Three and
    // Rock One.
    dialog.TeButton7Click();
    EXPECT_EQ(window->Data().Catalogue().StationCount(), 3);
    dialog.titleEdit->setText("Jazz One");
    dialog.TeSComboBox2->setEditText("Jazz");
    dialog.TeButton7Click();
    // The new station gets ID 5, after the highest ID 4, so the ID 1 freed by the deletion is not
    // given out again.
    ASSERT_TRUE(wt::ui::MainWindowTestApi(*window).DataSetGoto(5));
    EXPECT_EQ(window->Data().Catalogue().CurrentStation().Title, "Jazz One");

    // Deleting the genre's last station removes the genre.
    dialog.TeSComboBox1->setCurrentIndex(dialog.TeSComboBox1->findText("Pop"));
    // Changing the index does not refill the list by itself, so the change handler is called
    // directly. Pop now holds only "Pop Three".
    dialog.TeSComboBox1Change();
    ASSERT_EQ(dialog.TeListBox1->count(), 1);
    dialogs.AnswerYes();
    dialog.TeButton9Click();
    // The emptied genre disappears both from the dialog's combo box and from the window's genre
    // list.
    EXPECT_EQ(dialog.TeSComboBox1->findText("Pop"), -1);
    EXPECT_FALSE(window->Data().GenreListContains("Pop"));
}

}  // namespace
