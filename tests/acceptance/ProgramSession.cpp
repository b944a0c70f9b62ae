// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainScreen.h"
#include "ProgramSession.h"

#include "settings/zIniData.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace wt::acceptance {

// The catalogue and settings are written before Start, because the program reads them when it
// starts.
ProgramSession::ProgramSession(std::vector<StationRecord> stations, bool firstStart,
                               const std::function<void(TzIniData&)>& settings) {
    // With no stations the catalogue is not opened at all.
    if (!stations.empty()) {
        StationCatalogue catalogue(profile.Path());
        catalogue.Open();
        for (const auto& station : stations) catalogue.AddStation(station);
        catalogue.Close();
    }
    TzIniData store("cfg.dat", false, profile.Path());
    // With firstStart, WorkingPath stays unset, so the program asks for an output folder at its
    // start.
    if (!firstStart) store.WriteString("WorkingPath", MusicFolder());
    // Tests never reach the public directory listing; a story that needs one serves it itself.
    store.WriteString("WishListingURL", "off");
    // The settings callback runs last, so it can overwrite WishListingURL or WorkingPath.
    if (settings) settings(store);
}

ProgramSession::~ProgramSession() {
    // Open dialogs are dismissed first, so the program is not destroyed while one of its modal
    // dialogs is still running.
    answers.DismissEverything();
    program_.reset();
}

void ProgramSession::Start(const QStringList& arguments) {
    // The open-URL callback records each URL in opened instead of handing it to the desktop.
    program_ = std::make_unique<app::Program>(dialogs_, profile.Path(),
                                              [this](const QUrl& url) { opened.push_back(url); });
    // TerminateRequested sets ended_, which the wait in Start also accepts, so a start that ends
    // the program does not time out.
    QObject::connect(&program_->Window(), &ui::TForm1::TerminateRequested, [this] { ended_ = true; });
    // A failed ASSERT here only returns from Start; callers wrap Start in ASSERT_NO_FATAL_FAILURE
    // to stop the test.
    ASSERT_TRUE(program_->Start(app::StationFilesFromArguments(arguments)));
    // The first activation has run once the genre branch is filled or the program is ending.
    ASSERT_TRUE(WaitFor([&] { return Window().isVisible(); }));
    ASSERT_TRUE(WaitFor([&] { return ended_ || GenresNode(Window())->isExpanded(); }));
}

// The old program is destroyed before ended_ is cleared, so the new run's wait is not satisfied by
// the previous run's end.
void ProgramSession::Restart() {
    program_.reset();
    ended_ = false;
    Start();
}

void PickStation(ui::TForm1& window, const QString& genre, const QString& station) {
    ClickItem(BrowseTree(window), FindItem(BrowseTree(window), genre));
    QTreeWidgetItem* row = nullptr;
    // The station list fills asynchronously, so FindItem may return null at first; the assignment
    // inside the wait keeps the row found last.
    ASSERT_TRUE(WaitFor([&] { return (row = FindItem(StationList(window), station)) != nullptr; }));
    ClickItem(StationList(window), row);
}

void AddWishThroughDialog(ProgramSession& session, const QString& wish) {
    // The first queued answer handles the wish list dialog; inside it, the answer for the box that
    // Add opens is queued before Add is clicked.
    session.answers.ThenAct([&session, wish](QWidget* d) {
        auto* list = d->findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        // The count before Add lets the wait check that exactly one entry was added.
        const int before = list->count();
        session.answers.Then([wish](QWidget* box) {
            auto* edit = box->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            Type(edit, wish);
            PressKey(edit, Qt::Key_Return);
        });
        Click(d, "Add");
        ASSERT_TRUE(WaitFor([&] { return list->count() == before + 1; }, 3000));
        Click(d, "Done");
    });
    Click(&session.Window(), "Manage Wish List");
    // Both are needed: every queued answer used, and no modal dialog left open.
    ASSERT_TRUE(WaitFor([&] { return session.answers.AllAnswered() && !QApplication::activeModalWidget(); }));
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened leaves the stream at its end at once, giving an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace wt::acceptance
