// SPDX-License-Identifier: GPL-3.0-or-later
// A user edits the catalogue by hand in Manage Genres: adds a station in a new genre, edits one
// chosen with the arrow keys, deletes a station and a whole genre; the main tree and the
// blacklist follow.
#include "MainScreen.h"
#include "ProgramSession.h"

#include "settings/zIniData.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace wt::acceptance {
namespace {

// The dialog's visible parts, found as a person finds them: the genre chooser is the box
// above the list, the editor's genre box is the one that takes typing.
struct GenresDialog {
    // An editable combo box becomes genreBox and any other becomes chooser; if there are several,
    // the last one found wins.
    explicit GenresDialog(QWidget* d) : dialog(d) {
        for (auto* box : d->findChildren<QComboBox*>()) (box->isEditable() ? genreBox : chooser) = box;
        list = d->findChild<QListWidget*>();
        const auto edits = d->findChildren<QLineEdit*>();
        for (auto* edit : edits)
            if (!edit->parent()->inherits("QComboBox") && !edit->parent()->inherits("QAbstractSpinBox"))
                (url ? title : url) = edit;
        bitRate = d->findChild<QSpinBox*>();
    }
    QStringList Rows() const {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }
    QStringList Genres() const {
        QStringList out;
        for (int i = 0; i < chooser->count(); ++i) out << chooser->itemText(i);
        return out;
    }
    // A button that cannot be found counts as disabled.
    bool Enabled(const QString& button) const {
        QAbstractButton* found = FindButton(dialog, button);
        return found && found->isEnabled();
    }
    // Focus and select-all make the typed text replace the old text instead of adding to it.
    void Retype(QLineEdit* edit, const QString& text) const {
        edit->setFocus();
        edit->selectAll();
        Type(edit, text);
    }
    QWidget* dialog;
    QComboBox* chooser = nullptr;
    QComboBox* genreBox = nullptr;
    QListWidget* list = nullptr;
    QLineEdit* url = nullptr;
    QLineEdit* title = nullptr;
    QSpinBox* bitRate = nullptr;
};

// GenresNode is looked up again for each child, so a missing Genres root throws.
QStringList GenreNodes(ui::TForm1& w) {
    QStringList out;
    for (int i = 0; i < GenresNode(w)->childCount(); ++i) out << GenresNode(w)->child(i)->text(0);
    return out;
}

TEST(ManageGenresStory, AddEditAndDeleteStationsAndAGenreAndTheTreeAndBlacklistFollow) {
    // Four stations in two genres, all on port 9 of loopback.
    ProgramSession session({Station("Jazz", "Jazz One", 64, "http://127.0.0.1:9/j1"),
                             Station("Rock", "Rock One", 128, "http://127.0.0.1:9/r1"),
                             Station("Rock", "Rock Two", 128, "http://127.0.0.1:9/r2"),
                             Station("Rock", "Rock Three", 96, "http://127.0.0.1:9/r3")});
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();
    ASSERT_EQ(GenreNodes(w), QStringList({"Jazz", "Rock"}));

    session.answers.ThenAct([&](QWidget* d) {
        GenresDialog g(d);
        ASSERT_TRUE(g.chooser && g.genreBox && g.list && g.url && g.title && g.bitRate);
        EXPECT_EQ(d->windowTitle(), "Manage Genres");
        EXPECT_EQ(g.Genres(), QStringList({"Jazz", "Rock"}));
        EXPECT_EQ(g.Rows(), QStringList{"Jazz One"});

        // A new station in a genre that does not exist yet; Enter adds it.
        Click(d, "Add Station");
        for (QWidget* field : std::initializer_list<QWidget*>{g.genreBox, g.url, g.title, g.bitRate})
            EXPECT_FALSE(field->accessibleName().isEmpty()) << "a screen reader names every field";
        EXPECT_EQ(g.url->accessibleName(), "Station URL");
        g.Retype(g.genreBox->lineEdit(), "Blues");
        g.Retype(g.url, "http://127.0.0.1:9/b1");
        g.Retype(g.title, "Blues Bar");
        // The spin box's text is selected first so "112" replaces its starting value.
        g.bitRate->setFocus();
        g.bitRate->selectAll();
        Type(g.bitRate, "112");
        // After Return the editor closes, so the chooser being visible again shows the station was
        // added.
        PressKey(g.title, Qt::Key_Return);
        ASSERT_TRUE(WaitFor([&] { return g.chooser->isVisible(); }, 2000)) << "Enter adds the station";
        // The new station shows, chosen, in its genre; the tree has the genre already.
        EXPECT_EQ(g.chooser->currentText(), "Blues");
        EXPECT_EQ(g.Rows(), QStringList{"Blues Bar"});
        ASSERT_NE(g.list->currentItem(), nullptr);
        EXPECT_EQ(g.list->currentItem()->text(), "Blues Bar");
        // The main tree already has the new genre while the dialog is still open, listed before
        // Jazz.
        EXPECT_EQ(GenreNodes(w), QStringList({"Blues", "Jazz", "Rock"}));

        // Rock, chosen with the keyboard; its second station chosen with the arrow keys.
        g.chooser->setFocus();
        // The chooser lists Blues, Jazz and Rock, so Down from Blues gives Jazz and a second Down
        // gives Rock.
        PressKey(g.chooser, Qt::Key_Down);
        ASSERT_EQ(g.chooser->currentText(), "Jazz");
        PressKey(g.chooser, Qt::Key_Down);
        ASSERT_EQ(g.Rows(), QStringList({"Rock One", "Rock Two", "Rock Three"}));
        g.list->setFocus();
        // The current row starts on Rock One, so one Down reaches Rock Two without a mouse click.
        PressKey(g.list, Qt::Key_Down);
        ASSERT_EQ(g.list->currentItem()->text(), "Rock Two");
        EXPECT_TRUE(g.Enabled("Edit Station")) << "a row chosen with the keys can be edited";
        EXPECT_TRUE(g.Enabled("Delete Station"));
        Click(d, "Edit Station");
        EXPECT_EQ(g.title->text(), "Rock Two");
        EXPECT_EQ(g.url->text(), "http://127.0.0.1:9/r2");
        g.Retype(g.title, "Rock Deux");
        // Esc leaves the editor without saving; the dialog stays.
        PressKey(g.title, Qt::Key_Escape);
        ASSERT_TRUE(d->isVisible());
        EXPECT_EQ(g.Rows(), QStringList({"Rock One", "Rock Two", "Rock Three"}));
        Click(d, "Edit Station");
        g.Retype(g.title, "Rock Deux");
        PressKey(g.title, Qt::Key_Return);  // Apply
        ASSERT_TRUE(WaitFor([&] { return g.chooser->isVisible(); }, 2000)) << "Enter applies the change";
        EXPECT_EQ(g.Rows(), QStringList({"Rock One", "Rock Deux", "Rock Three"}));
        EXPECT_EQ(g.list->currentItem()->text(), "Rock Deux");

        // Delete the first Rock station.
        PressKey(g.list, Qt::Key_Up);
        ASSERT_EQ(g.list->currentItem()->text(), "Rock One");
        // The "Yes" answer is queued before the click that raises the confirmation.
        session.answers.ThenPress("Yes");
        Click(d, "Delete Station");
        ASSERT_TRUE(WaitFor([&] { return g.Rows() == QStringList({"Rock Deux", "Rock Three"}); }, 3000));

        // The whole of Jazz.
        g.chooser->setFocus();
        PressKey(g.chooser, Qt::Key_Up);
        ASSERT_EQ(g.chooser->currentText(), "Jazz");
        session.answers.ThenPress("Yes");
        Click(d, "Delete Genre");
        ASSERT_TRUE(WaitFor([&] { return !g.Genres().contains("Jazz"); }, 3000));
        // Seen() keeps the text of each message shown, so back() is the genre question just
        // answered.
        EXPECT_EQ(session.answers.Seen().back(),
                  "This will delete the genre \"Jazz\" and all its radio stations.\nAre you sure you want to continue?")
            << "the question names the genre";
        // With Jazz gone no rows are shown, and the genre and station buttons are disabled.
        EXPECT_TRUE(g.Rows().isEmpty());
        EXPECT_FALSE(g.Enabled("Delete Genre"));
        EXPECT_FALSE(g.Enabled("Edit Station"));
        Click(d, "Done");
    });
    Click(&w, "Manage Genres");
    // The test waits until every queued answer has been used and no modal dialog is left open.
    ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered() && !QApplication::activeModalWidget(); }));

    EXPECT_EQ(GenreNodes(w), QStringList({"Blues", "Rock"}));
    EXPECT_EQ(Figure(w, "Total Genres")->text(), "2");
    ClickItem(BrowseTree(w), FindItem(BrowseTree(w), "Rock"));
    // The edit kept the station's place: the renamed Rock Two stays between the other two.
    ASSERT_TRUE(WaitFor([&] { return ColumnTexts(StationList(w), 0) == QStringList({"Rock Deux", "Rock Three"}); }));
    ClickItem(BrowseTree(w), FindItem(BrowseTree(w), "Blues"));
    ASSERT_TRUE(WaitFor([&] { return ColumnTexts(StationList(w), 0) == QStringList{"Blues Bar"}; }));
    EXPECT_EQ(ColumnTexts(StationList(w), 1), QStringList{"112"});
    TzIniData settings("cfg.dat", false, session.Profile());
    // The blacklist holds deleted titles in the order they were deleted: "Rock One" on its own,
    // then "Jazz One" with its genre. Each ends in CRLF. The renamed "Rock Two" and the added
    // "Blues Bar" are absent.
    EXPECT_EQ(settings.ReadString("BlackList", ""), "Rock One\r\nJazz One\r\n");
}

}  // namespace
}  // namespace wt::acceptance
