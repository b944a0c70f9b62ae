// SPDX-License-Identifier: GPL-3.0-or-later
// A user tells the program what to keep and how to name it: in Recording Options a minimum
// length and a title to ignore, then a pattern for the file names and no tags; a rip from the
// window then keeps only whole songs in the genre folder, named and tagged as asked.
#include "AudioFileChecks.h"
#include "MainScreen.h"
#include "ProgramSession.h"

#include "IcyTestServer.h"
#include "settings/zIniData.h"

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace wt::acceptance {
namespace {

namespace fs = std::filesystem;

// Column indices of a row in the Downloading list.
enum Column { kCaption, kBitRate, kStatus, kRipped, kSong, kKb };

// Only the folder's own entries are listed, not those of its subfolders; directory_iterator throws
// if the folder does not exist.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Finds a field by its accessible name, the first match among the dialog's children, or nullptr
// when none matches.
template <typename Field>
Field* Named(QWidget* dialog, const QString& accessibleName) {
    for (Field* field : dialog->findChildren<Field*>())
        if (field->accessibleName() == accessibleName) return field;
    return nullptr;
}

TEST(RecordingOptionsStory, AMinimumLengthAndAnIgnoredTitleLeaveOnlyWholeSongsInTheGenreFolder) {
    // About a second a block: a song joined mid-way, a whole song, a two-second jingle, an
    // advert, another whole song, and the song playing at Stop.
    test::IcyTestServer station({{"Joined", 2},
                                 {"Song One", 6},
                                 {"Jingle", 2},
                                 {"Advert Break", 3},
                                 {"Song Two", 6},
                                 {"Playing", 400}},
                                16000, 40);
    ProgramSession session({Station("Rock", "Rock FM", 128, station.Url())});
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();

    // The answer is queued before the click, since the dialog is modal and must be handled as soon
    // as it opens.
    session.answers.ThenAct([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Recording Options");
        // The lookups use the full label texts; any change to one leaves its field null and the
        // ASSERT below fails.
        auto* minimum = Named<QSpinBox>(d, "Whole songs shorter than this are not kept (0: any length):");
        auto* ignored = Named<QPlainTextEdit>(d, "Titles that name no song (ads, jingles), one per line, * for any text:");
        auto* partial = Named<QComboBox>(d, "Partial songs (joined mid-song, cut by Stop or by an outage):");
        ASSERT_TRUE(minimum && ignored && partial);
        // Partial songs are kept apart by default, which is why the Incomplete folder is expected
        // later.
        EXPECT_EQ(partial->currentText(), "Keep apart in the \"Incomplete\" folder");
        // Selecting all first makes the typed "3" replace the current value rather than add to it.
        minimum->selectAll();
        Type(minimum, "3");
        ignored->setFocus();
        Type(ignored, "advert*");
        // OK closes the dialog and saves the options to the profile's settings.
        Click(d, "OK");
    });
    Click(&w, "Recording Options");
    ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered() && !QApplication::activeModalWidget(); }));
    {
        // Reading the file back shows what OK saved; the block ends before the rip starts.
        TzIniData settings("cfg.dat", true, session.Profile());
        EXPECT_EQ(settings.ReadInteger("MinimumSongSeconds", 0), 3);
        // Each ignored title is stored as a line ending in "\r\n".
        EXPECT_EQ(settings.ReadString("IgnoredTitles", ""), "advert*\r\n");
    }

    ASSERT_NO_FATAL_FAILURE(PickStation(w, "Rock", "Rock FM"));
    Click(&w, "Download this station");
    QTreeWidgetItem* row = RipList(w)->topLevelItem(0);
    ASSERT_NE(row, nullptr);
    // "Playing" being the current song means every earlier block has ended.
    ASSERT_TRUE(WaitFor([&] { return row->text(kSong) == "Playing"; }, 30000));
    // Of the six blocks: Joined is partial, Jingle's 2 s is under the minimum of 3, Advert Break
    // matches "advert*" despite its capital A, and Playing is still running, leaving Song One and
    // Song Two.
    EXPECT_EQ(row->text(kRipped), "2") << "two whole songs kept";
    EXPECT_EQ(Figure(w, "Total Ripped Songs")->text(), "2");
    // The row is selected first, since Stop ripping acts on the selected row.
    ClickItem(RipList(w), row);
    Click(&w, "Stop ripping");
    // The files are checked only once every channel has ended and its last song has been set
    // apart.
    ASSERT_TRUE(WaitFor([&] { return w.Manager()->Channels().empty(); }));

    const std::string rock = session.MusicFolder() + "Rock/";
    // Only whole songs go into the genre folder; everything else goes under Incomplete.
    EXPECT_EQ(Names(rock), (std::set<std::string>{"Incomplete", "Song One.mp3", "Song Two.mp3"}));
    // With tags written, AfterId3v2 strips the tag, so the rest must equal the station's block 1,
    // Song One.
    EXPECT_EQ(wt::test::AfterId3v2(ReadWhole(rock + "Song One.mp3")), station.Song(1));
    EXPECT_EQ(wt::test::AfterId3v2(ReadWhole(rock + "Song Two.mp3")), station.Song(4));
    // Nothing of the advert anywhere; the short jingle and the partial songs set apart.
    EXPECT_EQ(Names(rock + "Incomplete"), (std::set<std::string>{"Joined.mp3", "Jingle.mp3", "Playing.mp3"}));
}

TEST(RecordingOptionsStory, ANamePatternFilesSongsInArtistFoldersAndTagsCanBeTurnedOff) {
    // The artist part "Band/Name" holds a slash, which must not create a folder of its own.
    test::IcyTestServer station({{"Joined", 2}, {"Band/Name - Song One", 3}, {"Playing", 400}}, 4096, 40);
    ProgramSession session({Station("Rock", "Rock FM", 128, station.Url())});
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();

    session.answers.ThenAct([&](QWidget* d) {
        QCheckBox* tags = nullptr;
        for (QCheckBox* box : d->findChildren<QCheckBox*>())
            if (box->text().startsWith("Write tags")) tags = box;
        auto* names = Named<QLineEdit>(d, "File names in the station's folder (%artist% %title% %station% %genre% %date% "
                                          "%time% %n%, / between folders; empty: the title as the station sends it):");
        ASSERT_TRUE(tags && names);
        EXPECT_TRUE(tags->isChecked()) << "tags are written unless the user says otherwise";
        EXPECT_EQ(names->text(), "");
        // The box starts checked, so one click turns tag writing off.
        ClickWidget(tags);
        names->setFocus();
        Type(names, "%artist%/%title%");
        Click(d, "OK");
    });
    Click(&w, "Recording Options");
    ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered() && !QApplication::activeModalWidget(); }));
    {
        TzIniData settings("cfg.dat", true, session.Profile());
        // The default passed is true, so the check passes only if false was actually written.
        EXPECT_FALSE(settings.ReadBool("WriteTags", true));
        EXPECT_EQ(settings.ReadString("SongNamePattern", ""), "%artist%/%title%");
    }

    ASSERT_NO_FATAL_FAILURE(PickStation(w, "Rock", "Rock FM"));
    Click(&w, "Download this station");
    QTreeWidgetItem* row = RipList(w)->topLevelItem(0);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(WaitFor([&] { return row->text(kSong) == "Playing"; }, 30000));
    ClickItem(RipList(w), row);
    Click(&w, "Stop ripping");
    ASSERT_TRUE(WaitFor([&] { return w.Manager()->Channels().empty(); }));

    // The artist's folder (its slash made safe), the title's name, the bare stream inside.
    const std::string rock = session.MusicFolder() + "Rock/";
    // The artist's slash becomes an underscore, giving one folder "Band_Name".
    EXPECT_EQ(Names(rock), (std::set<std::string>{"Band_Name", "Incomplete"}));
    EXPECT_EQ(Names(rock + "Band_Name"), (std::set<std::string>{"Song One.mp3"}));
    // With tags off, the file is exactly the station's bytes for block 1, compared without
    // AfterId3v2.
    EXPECT_EQ(ReadWhole(rock + "Band_Name/Song One.mp3"), station.Song(1));
}

}  // namespace
}  // namespace wt::acceptance
