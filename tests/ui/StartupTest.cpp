// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the first activation, the output folder tree and the close question, with a real
// settings file and catalogue in a temporary program folder.
#include "MainWindow.h"
#include "MainWindowTestApi.h"
#include "ScriptedDialogs.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using wt::test::Children;
using wt::test::Column;
using wt::test::ShownDialog;
using wt::test::Station;
using wt::ui::TForm1;

// Each test gets two fresh folders: folder is the program folder holding data.db and cfg.dat, and
// music is where the output tree goes. The window is made only in Open(), so a test can write its
// catalogue and settings first.
struct StartupFixture : ::testing::Test {
    wt::test::TempFolder folder;
    wt::test::TempFolder music;
    wt::test::ScriptedDialogs dialogs;
    std::unique_ptr<TForm1> window;

    // Must run after the test has written what the start should find, and before FormCreate;
    // FormActivate comes after FormCreate.
    void Open() {
        window = std::make_unique<TForm1>(dialogs, folder.Path());
        // No network here: the advertisement goes to a closed local port.
        window->Data().Settings().WriteString("AdvertSite", "http://127.0.0.1:9");
    }
    // Opens the same cfg.dat the window uses. Tests keep the returned object in a scope or a
    // temporary, so it is gone before Open() builds the window.
    wt::TzIniData Settings() { return wt::TzIniData("cfg.dat", false, folder.Path()); }
};

// Four stations: two genres that differ only in letter case, and one with an empty genre. This
// gives three genre nodes and four stations.
TEST_F(StartupFixture, FreshInstallAsksForTheFolderAndBuildsTheTree) {
    wt::test::WriteCatalogue(folder.Path(),
                             {Station("Rock", "Rock One", 128, "http://a/1"),
                              Station("jazz", "Jazz One", 64, "http://a/2"),
                              Station("Jazz", "Jazz Two", 0, "http://a/3"),
                              Station("", "No Genre", 32, "http://a/4")});
    Open();
    ASSERT_TRUE(window->FormCreate());
    dialogs.ChooseFolderNext(QString::fromStdString(music.Path() + "Rips"));
    window->FormActivate();

    // The folder chooser is the only dialog of a fresh start.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].type, ShownDialog::Type::Folder);
    EXPECT_EQ(dialogs.shown[0].caption, "Choose Downloads Folder");
    EXPECT_EQ(dialogs.shown[0].text, "Choose Downloads Folder.");

    const std::string working = music.Path() + "Rips/Wavetrap Music/";
    EXPECT_EQ(window->Data().WorkingPath(), working);
    EXPECT_EQ(window->Data().Settings().ReadString("WorkingPath", ""), working);
    EXPECT_EQ(window->Data().Settings().ReadString("DatabaseVersion", ""), "1");
    // One genre per case-insensitive name, as the catalogue first writes it; an empty genre too.
    EXPECT_EQ(Children(window->Widgets().GenresRoot()), (QStringList{"", "jazz", "Rock"}));
    // Each genre gets a folder under the working path, as do "Wish List" and "_".
    for (const char* sub : {"jazz", "Rock", "Wish List", "_"})
        EXPECT_TRUE(fs::is_directory(working + sub)) << sub;
    EXPECT_EQ(window->Widgets().lTotalGenres->text(), "3");
    EXPECT_EQ(window->Widgets().lTotalRadioStations->text(), "4");
    EXPECT_EQ(window->Widgets().lTotalRippedSongs->text(), "0");
    EXPECT_EQ(window->Widgets().lTotalFavorites->text(), "0");

    // Selecting "jazz" lists only the stations spelt exactly so; bit rate 0 shows empty.
    wt::ui::MainWindowTestApi(*window).TeTreeView1Change(window->Widgets().GenresRoot()->child(1));
    EXPECT_EQ(Column(window->Widgets().BrowseList, 0), (QStringList{"Jazz One"}));
    // Loading again (after an update or Manage Genres) never doubles the nodes.
    wt::ui::MainWindowTestApi(*window).Browse().LoadGenres();
    // After a second load, the count is still three.
    EXPECT_EQ(window->Widgets().GenresRoot()->childCount(), 3);
}

// With nothing queued, Take() finds an empty deque and ChooseFolder returns nullopt. The window is
// then marked as terminating, TerminateRequested is emitted once, and no WorkingPath is written.
TEST_F(StartupFixture, CancellingTheFirstFolderChoiceEndsTheProgram) {
    Open();
    int terminate = 0;
    QObject::connect(window.get(), &TForm1::TerminateRequested, [&] { ++terminate; });
    ASSERT_TRUE(window->FormCreate());
    window->FormActivate();  // no folder queued: the chooser is cancelled
    EXPECT_TRUE(wt::ui::MainWindowTestApi(*window).Terminating());
    EXPECT_EQ(terminate, 1);
    EXPECT_EQ(window->Data().Settings().ReadString("WorkingPath", ""), "");
    // Favourites and statistics were not loaded after the cancel.
    EXPECT_EQ(window->Widgets().lTotalRadioStations->text(), "0");
}

TEST_F(StartupFixture, LaterStartsKeepTheStoredFolderAndLoadFavourites) {
    wt::test::WriteCatalogue(folder.Path(), {Station("Pop", "Pop One", 128, "http://p/1"),
                                             Station("Rock", "Rock One", 96, "http://r/1")});
    {
        auto settings = Settings();
        settings.WriteString("WorkingPath", music.Path() + "Wavetrap Music/");
        settings.WriteStrings("Favorites", {"Best", "Empty"});
        settings.WriteStrings("Best", {"2", "99", "1", "2"});  // 99 was deleted
        settings.WriteStrings("Wishes", {"one", "two", "three"});
        settings.WriteInteger("RippedSongs", 41);
    }
    Open();
    std::vector<std::string> started;
    // The hook records each wish started at activation. The second FormActivate must not start
    // them again, so started holds exactly three.
    window->Hooks().startWish = [&](const std::string& wish) { started.push_back(wish); };
    ASSERT_TRUE(window->FormCreate());
    window->FormActivate();
    window->FormActivate();  // the activation work runs once

    // With WorkingPath already stored, no folder chooser is shown.
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(started, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(Children(window->Widgets().FavouritesRoot()), (QStringList{"Best", "Empty"}));
    EXPECT_EQ(window->Widgets().lTotalFavorites->text(), "2");
    EXPECT_EQ(window->Widgets().lTotalWishes->text(), "3");
    EXPECT_EQ(window->Widgets().lTotalRippedSongs->text(), "41");

    wt::ui::MainWindowTestApi(*window).TeTreeView1Change(window->Widgets().FavouritesRoot()->child(0));
    EXPECT_EQ(window->Widgets().BrowseList->columnCount(), 3);
    EXPECT_EQ(Column(window->Widgets().BrowseList, 0), (QStringList{"Rock One", "Pop One", "Rock One"}));
    EXPECT_EQ(Column(window->Widgets().BrowseList, 2), (QStringList{"Rock", "Pop", "Rock"}));
    // In a favourite's view the menu offers removal, not adding.
    EXPECT_TRUE(window->Widgets().menus.deleteFavorite->isVisible());
    EXPECT_FALSE(window->Widgets().menus.addToFavorites->isVisible());

    // Selecting the Favourites root itself leaves the previous three rows in place.
    wt::ui::MainWindowTestApi(*window).TeTreeView1Change(window->Widgets().FavouritesRoot());  // keeps the list
    EXPECT_EQ(window->Widgets().BrowseList->topLevelItemCount(), 3);
    // The Genres branch lists the whole catalogue with each station's genre.
    wt::ui::MainWindowTestApi(*window).TeTreeView1Change(window->Widgets().GenresRoot());
    EXPECT_EQ(window->Widgets().BrowseList->columnCount(), 3);
    // The Genres root lists every station, so its row count equals the station total label.
    EXPECT_EQ(Column(window->Widgets().BrowseList, 2).size(), window->Widgets().lTotalRadioStations->text().toInt());
    EXPECT_TRUE(Column(window->Widgets().BrowseList, 2).contains("Pop"));
    EXPECT_TRUE(Column(window->Widgets().BrowseList, 2).contains("Rock"));
    // A station added (an import, an update) shows there at once.
    window->Widgets().TeTreeView1->setCurrentItem(window->Widgets().GenresRoot());
    const int listed = window->Widgets().BrowseList->topLevelItemCount();
    window->Data().Catalogue().AddStation({0, "Rock", "Rock New", 64, "http://127.0.0.1:9/new"});
    wt::ui::MainWindowTestApi(*window).Browse().LoadGenres();
    EXPECT_EQ(window->Widgets().BrowseList->topLevelItemCount(), listed + 1);
    // child(0) is "Pop" here, which lists only Pop One in two columns.
    wt::ui::MainWindowTestApi(*window).TeTreeView1Change(window->Widgets().GenresRoot()->child(0));
    EXPECT_EQ(window->Widgets().BrowseList->columnCount(), 2);
    EXPECT_EQ(Column(window->Widgets().BrowseList, 0), (QStringList{"Pop One"}));
    // "Empty" has no stored member list. It still shows the three-column favourite layout, with no
    // rows.
    wt::ui::MainWindowTestApi(*window).TeTreeView1Change(window->Widgets().FavouritesRoot()->child(1));  // no stored members
    EXPECT_EQ(window->Widgets().BrowseList->columnCount(), 3);
    EXPECT_EQ(window->Widgets().BrowseList->topLevelItemCount(), 0);

    // Both calls remove the tree node with that name. Only "Empty" and "Rock" remain.
    wt::ui::MainWindowTestApi(*window).Browse().DeleteTreeFavorite("Best");
    EXPECT_EQ(Children(window->Widgets().FavouritesRoot()), (QStringList{"Empty"}));
    wt::ui::MainWindowTestApi(*window).Browse().DeleteTreeGenre("Pop");
    EXPECT_EQ(Children(window->Widgets().GenresRoot()), (QStringList{"Rock"}));
}

// A data.db holding plain text is refused. FormCreate returns false, one Error message is shown,
// and termination is requested once.
TEST_F(StartupFixture, ARefusedCatalogueStopsStartWithItsMessage) {
    std::ofstream(folder / "data.db") << "this is not a data set";
    Open();
    int terminate = 0;
    QObject::connect(window.get(), &TForm1::TerminateRequested, [&] { ++terminate; });
    EXPECT_FALSE(window->FormCreate());
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_FALSE(dialogs.Messages()[0].isEmpty());
    EXPECT_EQ(dialogs.shown[0].kind, wt::ui::MessageKind::Error);
    EXPECT_EQ(terminate, 1);
    // Activation after the failed start must not fill the tree, and destroying the window must
    // still work.
    window->FormActivate();  // nothing may use what the failed start did not make
    EXPECT_TRUE(window->Widgets().GenresRoot()->childCount() == 0);
    window.reset();  // and the window still closes cleanly
}

TEST_F(StartupFixture, QuitQuestionNoKeepsRunningYesReleases) {
    wt::test::WriteCatalogue(folder.Path(), {Station("Pop", "Pop One", 128, "http://p/1")});
    // The temporary is destroyed at the end of this statement, before Open().
    Settings().WriteString("WorkingPath", music.Path() + "Wavetrap Music/");
    Open();
    ASSERT_TRUE(window->FormCreate());
    // show() brings activation through the event loop, so the test pumps events until the
    // one-genre tree appears instead of calling FormActivate.
    window->show();
    ASSERT_TRUE(wt::test::PumpUntil([&] { return window->Widgets().GenresRoot()->childCount() == 1; }));

    // Answering No makes close() return false. The window stays visible and the catalogue dataset
    // stays active.
    dialogs.AnswerNo();
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->Data().Catalogue().Dataset().Active());
    EXPECT_EQ(dialogs.shown.back().text, "Are you sure you want to quit Wavetrap?");
    EXPECT_EQ(dialogs.shown.back().kind, wt::ui::MessageKind::Confirmation);

    // Answering Yes closes the window, deactivates the catalogue dataset and releases the lists.
    dialogs.AnswerYes();
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->Data().Catalogue().Dataset().Active());
    EXPECT_FALSE(window->Data().HasLists());
    EXPECT_TRUE(dialogs.Messages().isEmpty());  // every release went well
}

}  // namespace
