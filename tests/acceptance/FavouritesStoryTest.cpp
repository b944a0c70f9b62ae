// SPDX-License-Identifier: GPL-3.0-or-later
// A user keeps favourite stations: adds two stations to a new group through the Favorites
// dialog, opens the group, records from it, and deletes first one favourite, then the group.
#include "AudioFileChecks.h"
#include "MainScreen.h"
#include "ProgramSession.h"

#include "IcyTestServer.h"
#include "settings/zIniData.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace wt::acceptance {
namespace {

namespace fs = std::filesystem;

// Answers the Favorites dialog by typing a group name (or keeping the one it offers) and Enter.
DialogAnswers::Answer ChooseGroup(const QString& typed, QString* offered = nullptr) {
    return [typed, offered](QWidget* dialog) {
        auto* box = dialog->findChild<QComboBox*>();
        ASSERT_NE(box, nullptr) << "the Favorites dialog has its group box";
        // The offered group is read before anything is typed, so it shows what the dialog proposes
        // by itself.
        if (offered) *offered = box->currentText();
        if (!typed.isEmpty()) {
            // Selecting everything first makes the typed name replace the offered one instead of
            // being added to it.
            box->lineEdit()->selectAll();
            Type(box->lineEdit(), typed);
        }
        // Enter accepts the dialog with the text now in the box.
        PressKey(box->lineEdit(), Qt::Key_Return);
    };
}

std::string StoredSetting(const std::string& profile, const std::string& name) {
    // A store opened on the profile's cfg.dat shows what was written to disk; a setting that is
    // absent reads as "".
    TzIniData store("cfg.dat", false, profile);
    return store.ReadString(name, "");
}

TEST(FavouritesStory, AGroupMadeInTheDialogIsRippedFromAndItsFavouritesAndTheGroupAreDeleted) {
    test::IcyTestServer rock({{"Fav Song", 3}, {"After", 40}}, 2048, 30);
    ProgramSession session({Station("Rock", "Rock FM", 128, rock.Url()),
                             Station("Rock", "Rock Two", 96, "http://127.0.0.1:9/")});
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();
    ClickItem(BrowseTree(w), FindItem(BrowseTree(w), "Rock"));
    ASSERT_TRUE(WaitFor([&] { return StationList(w)->topLevelItemCount() == 2; }));

    // The first station into a new group, typed in; the second into the group the dialog offers.
    ClickItem(StationList(w), FindItem(StationList(w), "Rock FM"));
    session.answers.Then(ChooseGroup("My Best"));
    Click(&w, "Add to Favorites");
    ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered() && FindItem(BrowseTree(w), "My Best"); }));
    QString offered;
    ClickItem(StationList(w), FindItem(StationList(w), "Rock Two"));
    session.answers.Then(ChooseGroup({}, &offered));
    // The second station is added through the context menu, so both ways into the dialog are used.
    ContextMenu(StationList(w), FindItem(StationList(w), "Rock Two"), "Add to Favorites");
    ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered(); }));
    // With one group made, the dialog offers that group for the next station.
    EXPECT_EQ(offered, "My Best");
    // The figure counts groups, not stations: one group holding two stations reads "1".
    EXPECT_EQ(Figure(w, "Total Favorites")->text(), "1");
    // The Favorites setting lists the group names, each followed by CR LF.
    EXPECT_EQ(StoredSetting(session.Profile(), "Favorites"), "My Best\r\n");

    // The group lists both; a station of it is recorded like any other.
    QTreeWidgetItem* group = FindItem(BrowseTree(w), "My Best");
    ASSERT_NE(group, nullptr);
    // The new group hangs under the favourites node of the browse tree.
    EXPECT_EQ(group->parent(), FavouritesNode(w));
    ClickItem(BrowseTree(w), group);
    ASSERT_TRUE(WaitFor([&] { return ColumnTexts(StationList(w), 0) == QStringList({"Rock FM", "Rock Two"}); }));
    EXPECT_TRUE(WaitFor([&] { return FindButton(&w, "Delete this favorite"); })) << "the favourites toolbar shows";
    ClickItem(StationList(w), FindItem(StationList(w), "Rock FM"));
    Click(&w, "Download this station");
    // The rip writes into the music folder, then the genre "Rock", then "Incomplete", with the
    // song title as the file name.
    const std::string song = session.MusicFolder() + "Rock/Incomplete/Fav Song.mp3";
    // Column 4 showing "After" means the rip has moved past "Fav Song", so that song's file is
    // complete.
    ASSERT_TRUE(WaitFor([&] { return RipList(w)->topLevelItemCount() == 1 &&
                                     RipList(w)->topLevelItem(0)->text(4) == "After"; }, 15000));
    // The recorded file, as AfterId3v2 gives it, must equal the server's first song byte for byte.
    EXPECT_EQ(wt::test::AfterId3v2(ReadWhole(song)), rock.Song(0));
    Click(&w, "Stop all stations");

    // One favourite goes: No keeps it, Yes removes it and the group stays.
    ClickTab(Pages(w), "Browse");
    // Back on Browse, Rock FM is selected again so the delete acts on it.
    ClickItem(StationList(w), FindItem(StationList(w), "Rock FM"));
    session.answers.ThenPress("No");
    Click(&w, "Delete this favorite");
    ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered(); }));
    // No leaves both stations in the group.
    EXPECT_EQ(StationList(w)->topLevelItemCount(), 2);
    session.answers.ThenPress("Yes");
    Click(&w, "Delete this favorite");
    ASSERT_TRUE(WaitFor([&] { return ColumnTexts(StationList(w), 0) == QStringList{"Rock Two"}; }));
    // Removing one of its two stations does not remove the group.
    EXPECT_NE(FindItem(BrowseTree(w), "My Best"), nullptr);

    // Then the whole group.
    session.answers.ThenPress("Yes");
    Click(&w, "Delete entire favorite's group");
    ASSERT_TRUE(WaitFor([&] { return !FindItem(BrowseTree(w), "My Best"); }));
    EXPECT_EQ(StationList(w)->topLevelItemCount(), 0);
    EXPECT_EQ(Figure(w, "Total Favorites")->text(), "0");
    // The same question is seen twice, once for No and once for Yes, then the question for the
    // whole group.
    EXPECT_EQ(session.answers.Seen(),
              (QStringList{"This will delete current radio station from this favorite's group.\nAre you sure you want to continue?",
                           "This will delete current radio station from this favorite's group.\nAre you sure you want to continue?",
                           "This will delete entire favorite's group.\nAre you sure you want to continue?"}));
    // Deleting the group clears it from the Favorites list and empties its own setting.
    EXPECT_EQ(StoredSetting(session.Profile(), "Favorites"), "");
    EXPECT_EQ(StoredSetting(session.Profile(), "My Best"), "");
    // The recorded song stays on disk after its favourite and its group are gone.
    EXPECT_TRUE(fs::exists(song)) << "deleting favourites keeps what was recorded";
}

TEST(FavouritesStory, AGroupNamedAsAFixedSettingIsRefusedAndTheSettingKeepsItsValue) {
    // DirectorySite is given a value here so the test can check that a refused group name leaves
    // it unchanged.
    ProgramSession session({Station("Rock", "Rock FM", 128, "http://127.0.0.1:9/")}, false,
                           [](TzIniData& settings) { settings.WriteString("DirectorySite", "http://127.0.0.1:9/"); });
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();
    ClickItem(BrowseTree(w), FindItem(BrowseTree(w), "Rock"));
    ASSERT_TRUE(WaitFor([&] { return StationList(w)->topLevelItemCount() == 1; }));
    ClickItem(StationList(w), StationList(w)->topLevelItem(0));
    // The names come in other letter cases than the settings, and each must still be refused; the
    // message quotes the name as it was typed.
    for (const char* name : {"directorysite", "WORKINGPATH", "Favorites", "UpdateServer"}) {
        // Two answers are queued for each try: one for the Favorites dialog, then OK for the
        // refusal box that follows it.
        session.answers.Then(ChooseGroup(name));
        session.answers.ThenPress("OK");
        Click(&w, "Add to Favorites");
        ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered(); })) << name;
        EXPECT_EQ(session.answers.Seen().back(),
                  QString("\"%1\" is the name of one of Wavetrap's own settings and cannot be a favorite's group.\n"
                          "Please choose another name.").arg(name));
    }
    EXPECT_EQ(StoredSetting(session.Profile(), "DirectorySite"), "http://127.0.0.1:9/");
    // WorkingPath still holds the music folder, so the name typed as "WORKINGPATH" did not
    // overwrite it.
    EXPECT_EQ(StoredSetting(session.Profile(), "WorkingPath"), session.MusicFolder());
    EXPECT_EQ(StoredSetting(session.Profile(), "Favorites"), "");
    // No refused name became a group.
    EXPECT_EQ(FavouritesNode(w)->childCount(), 0);
}

}  // namespace
}  // namespace wt::acceptance
