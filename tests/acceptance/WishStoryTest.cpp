// SPDX-License-Identifier: GPL-3.0-or-later
// A user wishes for a song: adds the wish in Manage Wish List; once the station directory
// reports a station playing it, a "Wish List" rip starts and the song lands in "Wish List/".
#include "AudioFileChecks.h"
#include "MainScreen.h"
#include "ProgramSession.h"

#include "DirectoryTestServer.h"
#include "IcyTestServer.h"
#include "settings/zIniData.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace wt::acceptance {
namespace {

namespace fs = std::filesystem;

// Upper bound for the width of the wish input box; the first test checks that the box is no wider
// than this.
constexpr int kMainWindowWidth = 752;

// Collects the visible text of every row in list order, so a whole list can be compared with one
// QStringList.
QStringList Rows(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// Answers the wish input box by pasting text and pressing Enter; keeps what the box looked like.
struct WishBox {
    // Builds a dialog answer: each time it runs, it counts the opening, records the frame width
    // and the first label's text, then pastes into the line edit and presses Enter to accept.
    DialogAnswers::Answer Paste(const QString& text) {
        return [this, text](QWidget* dialog) {
            ++opened;
            width = dialog->frameGeometry().width();
            if (auto* label = dialog->findChild<QLabel*>()) prompt = label->text();
            auto* edit = dialog->findChild<QLineEdit*>();
            // Without a line edit the answer cannot type anything. A fatal assertion here only
            // ends this lambda, so the waits that follow in the test report the failure.
            ASSERT_NE(edit, nullptr);
            acceptance::Paste(edit, text);
            PressKey(edit, Qt::Key_Return);
        };
    }
    // These three fields are read by the tests only after the dialog has closed.
    int opened = 0;
    int width = 0;
    QString prompt;
};

// The station serves two songs, and only the first matches the wish. The second song is there to
// show that the rip keeps nothing that was not wished.
TEST(WishStory, AWishAddedInTheDialogIsRippedIntoTheWishListFolderWhenADirectoryStationPlaysIt) {
    test::IcyTestServer station({{"Beatles - Help", 3}, {"Other Band - Song", 60}}, 2048, 30);
    test::DirectoryTestServer directory;
    // The id returned here names this station when its now-playing title is set later.
    const int id = directory.AddStation({"Beatles Radio", "Pop", "Jingle", station.Url(), std::nullopt});
    // The program's own station list holds one unrelated station. The DirectorySite setting points
    // the program at the test directory server, so every directory lookup reaches that server.
    ProgramSession session({Station("Rock", "Rock FM", 128, "http://127.0.0.1:9/")}, false,
                           [&](TzIniData& settings) { settings.WriteString("DirectorySite", directory.RootUrl()); });
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();

    WishBox box;
    // The queued answer handles the Manage Wish List dialog. Inside it, the answer for the input
    // box is queued before Add is clicked, so the box that Add opens finds it waiting.
    session.answers.ThenAct([&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Manage Wish List");
        auto* list = d->findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        session.answers.Then(box.Paste("beatles"));
        Click(d, "Add");
        // The row appears only after the input box has accepted "beatles". Pressing Enter earlier
        // would close the dialog with no wish added.
        ASSERT_TRUE(WaitFor([&] { return Rows(list) == QStringList{"beatles"}; }, 3000));
        PressKey(list, Qt::Key_Return);  // Enter: Done
    });
    Click(&w, "Manage Wish List");
    // Waits until every queued answer has been used and no modal window is left, so all the
    // dialogs have really closed.
    ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(box.prompt,
              "Please enter a song name or artist. If Wavetrap finds\nany song name containing the string you "
              "entered,\nit will download the song automatically");
    EXPECT_LE(box.width, kMainWindowWidth) << "the wish box fits inside the main window";
    EXPECT_EQ(Figure(w, "Total Wishes")->text(), "1");

    // The first look at the directory only learns what plays now; the wished song comes next.
    ASSERT_TRUE(WaitFor([&] { return directory.PlaylistRequests() >= 1; }));
    // The title is set only after the program has polled the playlist at least once, so it arrives
    // as a change on a later poll.
    directory.SetNowPlaying(id, "Beatles - Help");
    ASSERT_TRUE(WaitFor([&] { return RipList(w)->topLevelItemCount() == 1; }, 15000));
    QTreeWidgetItem* row = RipList(w)->topLevelItem(0);
    EXPECT_EQ(row->text(0), "Beatles Radio");
    EXPECT_EQ(row->text(1), "Wish List");
    // A wish rip writes into the Incomplete folder under Wish List while the song is still
    // arriving.
    const std::string song = session.MusicFolder() + "Wish List/Incomplete/Beatles - Help.mp3";
    // Compares the file's bytes after its ID3v2 tag with the station's first song, so the tag the
    // program writes does not affect the comparison.
    ASSERT_TRUE(WaitFor([&] { return wt::test::AfterId3v2(ReadWhole(song)) == station.Song(0); }, 15000));
    EXPECT_FALSE(fs::exists(session.MusicFolder() + "Wish List/Other Band - Song.mp3") ||
                 fs::exists(session.MusicFolder() + "Wish List/Incomplete/Other Band - Song.mp3"))
        << "a wish rip keeps only wished songs";
}

TEST(WishStory, APastedListBecomesOneWishPerLineAndKnownWishesAreRefused) {
    // The profile starts with the single wish "Queen", so pasting "queen" tests a duplicate that
    // differs only in case.
    ProgramSession session({}, false, [](TzIniData& settings) { settings.WriteStrings("Wishes", {"Queen"}); });
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();
    WishBox box;
    QStringList shown;
    session.answers.ThenAct([&](QWidget* d) {
        auto* list = d->findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        // The pasted text has a CRLF line end, a line of spaces, "queen" and a trailing newline.
        // Only "Abba" and "Madonna - Frozen" become new wishes, and "queen" brings up a message
        // that the queued OK answers.
        session.answers.Then(box.Paste("Abba\r\n  \nqueen\nMadonna - Frozen\n"));
        session.answers.ThenPress("OK");
        Click(d, "Add");
        // The rows are read while the dialog is still open, then Done closes it.
        ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered(); }, 3000));
        shown = Rows(list);
        Click(d, "Done");
    });
    Click(&w, "Manage Wish List");
    ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(shown, QStringList({"Queen", "Abba", "Madonna - Frozen"}));
    EXPECT_EQ(session.answers.Seen(), QStringList{"A Wish already exists with such string"});
    EXPECT_EQ(Figure(w, "Total Wishes")->text(), "3");
    TzIniData settings("cfg.dat", false, session.Profile());
    // Wishes are stored as one string, with each wish followed by CRLF, including the last.
    EXPECT_EQ(settings.ReadString("Wishes", ""), "Queen\r\nAbba\r\nMadonna - Frozen\r\n");
}

}  // namespace
}  // namespace wt::acceptance
