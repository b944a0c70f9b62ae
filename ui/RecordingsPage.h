// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Recordings page of the main window: the history of recordings, newest first, sortable
// by any column, with a filter over artist, title and station; the selected recording can be
// played, its folder opened and its file deleted. A line counts the whole songs recorded
// today and in all.
//
// The page reads the history through a connection of its own (the database is in WAL mode, so
// the rips' writer never waits for it) a page of rows at a time, each page in a turn of the
// event loop of its own, so that a long history never holds up the window. While the page
// shows, rows the rips add appear within a second; showing it again reads it anew, so that a
// file deleted outside the program shows as missing.
#include "history/History.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QTimer;
class QToolBar;
class QTreeWidget;
class QUrl;

namespace wt::ui {

class UserDialogs;
class RecordingItem;

class RecordingsPage : public QWidget {
public:
    // What the page asks of the program; both are called on the GUI thread.
    struct Actions {
        std::function<void(const Recording&)> play;  // plays the recording's file
        std::function<void()> stop;                  // stops playing
        std::function<void(const QUrl&)> open;       // opens a folder with the desktop's handler
    };
    // dialogs must outlive the page.
    RecordingsPage(UserDialogs& dialogs, Actions actions, QWidget* parent = nullptr);
    ~RecordingsPage() override;

    // Reads the history at path; when it cannot be opened the page stays empty and says why.
    void OpenHistory(const std::string& path);

    QTreeWidget* List() const { return list_; }
    QLineEdit* Filter() const { return filter_; }
    QToolBar* Bar() const { return bar_; }

    static constexpr int kPageRows = 200;
    static constexpr int kNewRowsIntervalMs = 1000;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Reload();
    void ReadOlderPage();
    void ReadNewRows();
    // Rows read below the oldest in the list, or (newer) above the newest.
    void AddRows(const std::vector<StoredRecording>& rows, bool newer);
    // Counts the whole songs among rows, and shows the counts.
    void Count(const std::vector<StoredRecording>& rows);
    void ApplyFilter();
    RecordingItem* SelectedRow() const;
    void PlaySelected();
    void OpenSelectedFolder();
    void DeleteSelected();
    // A read or a write the database refused: said in the counts' line.
    void ShowFailure(const std::exception& error);

    UserDialogs& dialogs_;
    Actions actions_;
    std::unique_ptr<HistoryDb> db_;
    std::int64_t oldestRead_ = HistoryDb::kNewest;  // the page reads on below this id
    std::int64_t newestRead_ = 0;                   // and watches for rows above this one
    std::int64_t wholeToday_ = 0;                   // whole songs among the rows read
    std::int64_t wholeInAll_ = 0;
    std::int64_t midnight_ = 0;                     // today's start, as the rows' started
    QToolBar* bar_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QLabel* counts_ = nullptr;
    QTimer* olderPages_ = nullptr;
    QTimer* newRows_ = nullptr;
};

}  // namespace wt::ui
