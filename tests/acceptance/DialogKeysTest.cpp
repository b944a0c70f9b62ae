// SPDX-License-Identifier: GPL-3.0-or-later
// Every dialog of the window answers the keyboard as dialogs do: Enter presses its default
// button, Esc closes it without a change; and every button is named by its caption for
// assistive technology.
#include "MainScreen.h"
#include "ProgramSession.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace wt::acceptance {
namespace {

// The visible buttons whose accessible name is not their caption.
QStringList UnnamedButtons(QWidget* dialog) {
    QStringList out;
    // findChildren searches the whole widget tree of the dialog; hidden buttons and buttons
    // without a caption are skipped.
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || button->text().isEmpty()) continue;
        QString caption = button->text();
        // '&' marks a mnemonic, so a caption "&Yes" is compared as "Yes" against the accessible
        // name.
        caption.remove(QLatin1Char('&'));
        if (button->accessibleName() != caption) out << caption;
    }
    return out;
}

// What one answer saw: the dialog's title, its unnamed buttons, and whether the key closed it.
struct Opened {
    QString title;
    QStringList unnamed;
    bool closed = false;
};

// Opens a dialog with the window's button, and in it presses key; notes whether that closed it.
DialogAnswers::Answer PressIn(int key, Opened* seen) {
    // The answer keeps only the pointer, so the Opened it fills must live until the answer has
    // run; each test keeps it on the stack past its WaitFor.
    return [key, seen](QWidget* dialog) {
        seen->title = dialog->windowTitle();
        seen->unnamed = UnnamedButtons(dialog);
        // The QPointer turns null if the key press deletes the dialog, so closed holds both when
        // the dialog was deleted and when it was only hidden.
        QPointer<QWidget> target(dialog);
        // The key goes to the focused widget, as a real key press would, so Enter and Esc reach
        // the dialog along its usual path; the dialog itself takes it when nothing has focus.
        PressKey(dialog->focusWidget() ? dialog->focusWidget() : dialog, key);
        seen->closed = !target || !target->isVisible();
        // A dialog the key left open is rejected here so the modal loop ends and the test goes on;
        // closed stays false, so the expectation fails instead.
        if (!seen->closed) static_cast<QDialog*>(dialog)->done(QDialog::Rejected);
    };
}

TEST(DialogKeys, EnterAndEscCloseEveryDialogOfTheWindowAndItsButtonsAreNamed) {
    ProgramSession session({Station("Rock", "Rock FM", 128, "http://127.0.0.1:9/")});
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();
    struct Case {
        const char* button;
        const char* title;
    };
    // In each case the button's caption and the dialog's expected window title are the same text.
    const Case cases[] = {{"Manage Genres", "Manage Genres"},
                          {"Manage Wish List", "Manage Wish List"},
                          {"Update Configuration", "Update Configuration"},
                          {"About", "About"}};
    for (const Case& c : cases) {
        // Each dialog is opened twice, once answered with Esc and once with Enter.
        for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
            SCOPED_TRACE(std::string(c.button) + (key == Qt::Key_Escape ? " Esc" : " Enter"));
            Opened seen;
            session.answers.Then(PressIn(key, &seen));
            Click(&w, c.button);
            // Done only when the answer has run and no modal widget is left open.
            ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered() && !QApplication::activeModalWidget(); }));
            EXPECT_EQ(seen.title, c.title);
            EXPECT_TRUE(seen.closed);
            EXPECT_EQ(seen.unnamed, QStringList{});
        }
    }
}

TEST(DialogKeys, EscInTheFavoritesDialogAndEscOrEnterInADeleteQuestionChangeNothing) {
    ProgramSession session({Station("Rock", "Rock FM", 128, "http://127.0.0.1:9/"),
                             Station("Rock", "Rock Two", 128, "http://127.0.0.1:9/")});
    ASSERT_NO_FATAL_FAILURE(session.Start());
    ui::TForm1& w = session.Window();
    ClickItem(BrowseTree(w), FindItem(BrowseTree(w), "Rock"));
    ASSERT_TRUE(WaitFor([&] { return StationList(w)->topLevelItemCount() == 2; }));
    // The first row, Rock FM, is selected, so both the favourite and the delete act on it.
    ClickItem(StationList(w), StationList(w)->topLevelItem(0));

    Opened favorites;
    session.answers.Then([&](QWidget* dialog) {
        auto* box = dialog->findChild<QComboBox*>();
        ASSERT_NE(box, nullptr);
        // A new group name is typed before Esc, so a dialog that kept the typed name would leave a
        // group behind.
        Type(box->lineEdit(), "Not Kept");
        PressIn(Qt::Key_Escape, &favorites)(dialog);
    });
    Click(&w, "Add to Favorites");
    ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered() && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(favorites.title, "Favorites");
    EXPECT_TRUE(favorites.closed);
    EXPECT_EQ(favorites.unnamed, QStringList{});
    // No group under the favourites node shows that Esc stored nothing.
    EXPECT_EQ(FavouritesNode(w)->childCount(), 0);

    // The delete question: Esc and Enter are both No; only Yes itself deletes.
    for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
        Opened question;
        session.answers.Then(PressIn(key, &question));
        Click(&w, "Delete the station");
        ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered() && !QApplication::activeModalWidget(); }));
        EXPECT_TRUE(question.closed);
        EXPECT_EQ(question.unnamed, QStringList{});
    }
    // After both Esc and Enter the list still holds both stations in their order.
    EXPECT_EQ(ColumnTexts(StationList(w), 0), (QStringList{"Rock FM", "Rock Two"})) << "a key deleted the station";
    session.answers.ThenPress("Yes");
    Click(&w, "Delete the station");
    ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered(); }));
    // Yes deletes the selected first station, leaving only Rock Two.
    EXPECT_EQ(ColumnTexts(StationList(w), 0), QStringList{"Rock Two"});
}

}  // namespace
}  // namespace wt::acceptance
