// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserActions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>

namespace wt::acceptance {

// WaitForMoreEvents blocks until some event arrives, and the 10 ms tick makes sure one does, so
// the predicate and the deadline are checked again even when the program is idle. pred() is
// evaluated once more after the loop, so a condition that became true at the deadline still
// counts.
bool WaitFor(const std::function<bool()>& pred, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // Sleeps between events instead of spinning; the tick wakes the loop to look again.
    QTimer tick;
    tick.start(10);
    while (!pred() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return pred();
}

// The search is recursive and returns the first visible match in findChildren order. Removing '&'
// lets a mnemonic label such as "&OK" match "OK".
QAbstractButton* FindButton(QWidget* root, const QString& name) {
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (!button->isVisible()) continue;
        QString text = button->text();
        text.remove(QLatin1Char('&'));
        if (text == name || button->accessibleName() == name || button->toolTip() == name)
            return button;
    }
    return nullptr;
}

// A failed ASSERT returns only from this function; callers go on unless they wrap the call in
// ASSERT_NO_FATAL_FAILURE.
void ClickWidget(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
    QTest::mouseClick(widget, Qt::LeftButton);
}

void Click(QWidget* root, const QString& buttonName) {
    QAbstractButton* button = FindButton(root, buttonName);
    ASSERT_NE(button, nullptr) << "no visible button " << buttonName.toStdString();
    ASSERT_TRUE(button->isEnabled()) << buttonName.toStdString() << " is disabled";
    QTest::mouseClick(button, Qt::LeftButton);
}

// Matches column 0 exactly and with case, in every branch of the tree; when texts repeat, the
// first match is returned.
QTreeWidgetItem* FindItem(QTreeWidget* tree, const QString& text) {
    auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0);
    return found.isEmpty() ? nullptr : found.first();
}

namespace {
// The item is scrolled into view first so that its rectangle lies inside the viewport.
// visualItemRect is in viewport coordinates, which is why the clicks go to the viewport.
QPoint CentreOf(QTreeWidget* tree, QTreeWidgetItem* item) {
    tree->scrollToItem(item);
    return tree->visualItemRect(item).center();
}
}  // namespace

void ClickItem(QTreeWidget* tree, QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers) {
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, CentreOf(tree, item));
}

// A plain click comes first because a real double click delivers a press and a release before the
// double-click event.
void DoubleClickItem(QTreeWidget* tree, QTreeWidgetItem* item) {
    ASSERT_NE(item, nullptr);
    const QPoint at = CentreOf(tree, item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// An entry's text must match exactly, including any '&'. A menu that is not open pops up at (100,
// 100), and the test waits up to 2 s for it to show.
void PickFromMenu(QMenu* menu, const QString& entry) {
    ASSERT_NE(menu, nullptr);
    if (!menu->isVisible()) menu->popup(QPoint(100, 100));
    ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }, 2000));
    for (QAction* action : menu->actions()) {
        if (action->text() != entry) continue;
        ASSERT_TRUE(action->isVisible() && action->isEnabled()) << entry.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
        return;
    }
    FAIL() << "no menu entry " << entry.toStdString();
}

QMenu* RightClick(QTreeWidget* tree, QPoint at) {
    // What the desktop delivers for a right click: the press and release, which select as a
    // left click does, then the request for the menu.
    QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    // QTest's click does not produce a context-menu request, so the request is built here with the
    // same point in global coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &event);
    QMenu* menu = nullptr;
    // The menu is found as the active popup. The wait's result is ignored, since a null return
    // already tells the caller that no menu opened.
    WaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }, 2000);
    return menu;
}

// A null menu falls through to the failure. Otherwise the first entry with that text decides the
// result.
bool CanPick(QMenu* menu, const QString& entry) {
    if (menu)
        for (QAction* action : menu->actions())
            if (action->text() == entry) return action->isVisible() && action->isEnabled();
    ADD_FAILURE() << "no menu entry " << entry.toStdString();
    return false;
}

void ContextMenu(QTreeWidget* tree, QTreeWidgetItem* item, const QString& entry) {
    // Clicking first selects the item, as a user's click would, before its menu opens.
    ClickItem(tree, item);
    QMenu* menu = RightClick(tree, CentreOf(tree, item));
    ASSERT_NE(menu, nullptr) << "no menu opened";
    PickFromMenu(menu, entry);
}

void ClickTab(QTabWidget* tabs, const QString& title) {
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) != title) continue;
        QTabBar* bar = tabs->tabBar();
        // The tab's rectangle on the bar is clicked, as a user does, rather than setting the
        // current index.
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
        return;
    }
    FAIL() << "no tab " << title.toStdString();
}

QStringList ColumnTexts(QTreeWidget* list, int column) {
    QStringList out;
    // Only top-level items are read, and hidden rows are included.
    for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(column);
    return out;
}

// Kept on the heap and captured by pointer in the timer's lambda. The State owns that timer, so
// deleting it also stops the polling.
struct DialogAnswers::State {
    std::deque<Answer> answers;
    QStringList seen;
    QPointer<QWidget> last;      // the dialog answered last, so each is answered once
    QPointer<QWidget> lastSeen;  // the message box whose text was kept last
    QPointer<QWidget> waiting;   // a dialog open with no answer for it...
    QElapsedTimer waitingSince;  // ...since then
    QTimer timer;
    bool dismissAll = false;
};

namespace {
// Nobody but the answers can close a modal dialog the test's own click opened: one left
// unanswered this long fails the test and is closed, so that the test goes on.
constexpr int kUnansweredMs = 5000;

void CloseDialog(QWidget* dialog) {
    // done() ends a QDialog's modal loop; any other widget is simply closed.
    if (auto* open = qobject_cast<QDialog*>(dialog)) open->done(QDialog::Rejected);
    else dialog->close();
}
}  // namespace

DialogAnswers::DialogAnswers() : state_(new State) {
    state_->timer.setInterval(20);
    // On each 20 ms tick, a modal that is missing, hidden or already answered is skipped. A new
    // message box's text is recorded once, even when it is later dismissed or left waiting.
    // Without a queued answer, a 5 s clock starts for that dialog. Otherwise the front answer is
    // popped and run.
    QObject::connect(&state_->timer, &QTimer::timeout, [s = state_] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == s->last || !modal->isVisible()) return;
        if (modal != s->lastSeen) {
            s->lastSeen = modal;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) s->seen << box->text();
        }
        if (s->dismissAll) {
            // Only QDialogs are rejected here; any other modal widget stays open.
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            return;
        }
        if (s->answers.empty()) {
            if (modal != s->waiting) {
                s->waiting = modal;
                s->waitingSince.start();
            } else if (s->waitingSince.elapsed() > kUnansweredMs) {
                ADD_FAILURE() << "nothing answered the dialog " << modal->windowTitle().toStdString();
                CloseDialog(modal);
            }
            return;
        }
        // last is set before the answer runs, so that a later tick never answers the same dialog
        // twice.
        s->last = modal;
        Answer answer = std::move(s->answers.front());
        s->answers.pop_front();
        answer(modal);
    });
    state_->timer.start();
}

DialogAnswers::~DialogAnswers() { delete state_; }

void DialogAnswers::Then(Answer answer) { state_->answers.push_back(std::move(answer)); }

void DialogAnswers::ThenPress(const QString& button) {
    // The button is looked up when the dialog opens, not when the answer is queued. A failed
    // ASSERT ends only this answer.
    Then([button](QWidget* dialog) {
        QAbstractButton* found = FindButton(dialog, button);
        ASSERT_NE(found, nullptr) << "no button " << button.toStdString();
        QTest::mouseClick(found, Qt::LeftButton);
    });
}

void ChooseFolderIn(QWidget* chooser, const std::string& folder) {
    ASSERT_NE(qobject_cast<QFileDialog*>(chooser), nullptr) << "not the folder chooser";
    // fileNameEdit is the name field of Qt's own (non-native) file dialog; without it the step
    // fails.
    auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->clear();
    QString path = QString::fromStdString(folder);
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    // Pasted, as a user pastes a path: typed key by key, the dialog's completion rewrites it.
    QApplication::clipboard()->setText(path);
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    // (The dialog may move into the pasted path's folder and keep only the last name.)
    QTest::keyClick(name, Qt::Key_Return);
}

void DialogAnswers::ThenAct(Answer script) {
    Then([script = std::move(script)](QWidget* dialog) {
        // Run from a timer of its own: while this answer runs, the answering timer is blocked,
        // and the questions the script opens need it.
        QPointer<QWidget> target(dialog);
        // With the dialog as context, the shot is dropped if the dialog is destroyed first. The
        // QPointer turns null if the script deletes the dialog, and the check then skips it.
        QTimer::singleShot(0, dialog, [script, target] {
            script(target);
            if (target && target->isVisible()) {
                ADD_FAILURE() << "the dialog " << target->windowTitle().toStdString() << " was left open";
                CloseDialog(target);
            }
        });
    });
}

void Type(QWidget* widget, const QString& text) {
    ASSERT_NE(widget, nullptr);
    QTest::keyClicks(widget, text);
}

void PressKey(QWidget* widget, int key) {
    ASSERT_NE(widget, nullptr);
    // The int is cast to Qt::Key, so callers pass Qt::Key values.
    QTest::keyClick(widget, static_cast<Qt::Key>(key));
}

void PressKeyHere(int key, Qt::KeyboardModifiers modifiers) {
    // The focus is read at the moment of the call, so the key goes wherever earlier steps left it.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no widget has the keyboard focus";
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
}

void TypeHere(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no widget has the keyboard focus";
    QTest::keyClicks(focus, text);
}

void Drag(QWidget* widget, QPoint from, QPoint to) {
    ASSERT_NE(widget, nullptr);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    // In steps, as a hand moves: widgets that follow the pointer see every position.
    const int steps = 8;
    // QPoint division rounds. Moving from (0, 0) to (0, -120) steps by -15 in y, and the last step
    // lands exactly on to.
    for (int i = 1; i <= steps; ++i) QTest::mouseMove(widget, from + (to - from) * i / steps);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
}

void Paste(QWidget* widget, const QString& text) {
    ASSERT_NE(widget, nullptr);
    // This replaces whatever the clipboard held before.
    QApplication::clipboard()->setText(text);
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

void DialogAnswers::ThenChooseFolder(const std::string& folder) {
    Then([folder](QWidget* dialog) { ChooseFolderIn(dialog, folder); });
}

void DialogAnswers::ThenCancel() {
    // Esc is sent to the dialog itself, which rejects it.
    Then([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
}

// Message box texts are still recorded while everything is being dismissed.
void DialogAnswers::DismissEverything() { state_->dismissAll = true; }

// True once the last answer has been taken from the queue. An answer queued with ThenAct may still
// be running at that point.
bool DialogAnswers::AllAnswered() const { return state_->answers.empty(); }

// Returns a copy, so later messages do not change a list already taken.
QStringList DialogAnswers::Seen() const { return state_->seen; }

}  // namespace wt::acceptance
