// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingsPage.h"

#include "PageWidgets.h"
#include "StationFilter.h"
#include "UserDialogs.h"

#include "platform/FileSystem.h"
#include "texts/UserTexts.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace wt::ui {

namespace {

// The order must match the captions given to NewReportList and the widths array; kColumnCount
// sizes that array.
enum Column { kRecorded, kArtist, kTitle, kStation, kLength, kKind, kFile, kColumnCount };

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// started is seconds since the epoch, shown in local time.
QString RecordedText(std::int64_t started) {
    return QDateTime::fromSecsSinceEpoch(started).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString LengthText(double seconds) {
    // The length is rounded to whole seconds, then split into minutes and zero-padded seconds:
    // 125.6 gives 126, which gives "2:06". Minutes are not capped, so 3725 gives "62:05".
    const auto whole = static_cast<long long>(std::llround(seconds));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

const char* KindText(const std::string& kind) {
    if (kind == kKindWhole) return texts::kKindWholeText;
    if (kind == kKindWish) return texts::kKindWishText;
    // Any kind other than whole or wish shows as partial.
    return texts::kKindPartialText;
}

// What became of the file, as it stands on the disk now.
const char* FileText(const Recording& row) {
    // A skipped or deleted outcome is shown from the stored row without touching the disk; only
    // otherwise is the file looked for.
    if (row.outcome == kOutcomeSkipped) return texts::kFileSkipped;
    if (row.outcome == kOutcomeDeleted) return texts::kFileDeleted;
    if (row.path.empty() || !IsPlainFile(RealFileSystem(), row.path)) return texts::kFileMissing;
    return row.outcome == kOutcomeSetApart ? texts::kFileSetApart : texts::kFileKept;
}

}  // namespace

// One recording of the list; the Recorded and Length columns sort by their values.
class RecordingItem : public QTreeWidgetItem {
public:
    // id is kept because the Recorded column sorts by it, not by the shown text.
    explicit RecordingItem(const StoredRecording& stored) : id(stored.id), recording(stored.row) {
        setText(kRecorded, RecordedText(recording.started));
        setText(kArtist, Utf8(recording.artist));
        setText(kTitle, Utf8(recording.title));
        setText(kStation, Utf8(recording.station));
        setText(kLength, LengthText(recording.seconds));
        setTextAlignment(kLength, Qt::AlignRight | Qt::AlignVCenter);
        setText(kKind, QString::fromUtf8(KindText(recording.kind)));
        ShowFile();
        // The search key is built once, from the shown artist and title and the station;
        // ApplyFilter and AddRows match against it.
        searchKey = StationSearchKey(text(kArtist), text(kTitle), recording.station);
    }
    void ShowFile() {
        setText(kFile, QString::fromUtf8(FileText(recording)));
        // The tooltip shows the stored reason when there is one, otherwise the file's path.
        setToolTip(kFile, Utf8(recording.reason.empty() ? recording.path : recording.reason));
    }
    // This reads the File column's text, so it reflects the disk as of the last ShowFile (at
    // construction or after a delete), not as of now.
    bool FileIsThere() const { return text(kFile) == QString::fromUtf8(texts::kFileKept) ||
                                      text(kFile) == QString::fromUtf8(texts::kFileSetApart); }
    // sortItems calls this; the cast holds because AddRows puts only RecordingItems in the list.
    bool operator<(const QTreeWidgetItem& other) const override {
        const auto& that = static_cast<const RecordingItem&>(other);
        // Without a tree the comparison falls back to the Recorded column.
        const int column = treeWidget() ? treeWidget()->sortColumn() : kRecorded;
        if (column == kRecorded) return id < that.id;
        // Length compares the stored seconds, so "10:00" sorts after "9:59", which a text
        // comparison would not do.
        if (column == kLength) return recording.seconds < that.recording.seconds;
        return text(column).localeAwareCompare(that.text(column)) < 0;
    }

    const std::int64_t id;
    Recording recording;
    QString searchKey;
};

RecordingsPage::RecordingsPage(UserDialogs& dialogs, Actions actions, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs), actions_(std::move(actions)) {
    bar_ = NewToolBar(this);
    QAction* play = AddBarButton(bar_, 5, QString::fromUtf8(texts::kPlayRecording));
    QAction* stop = AddBarButton(bar_, 4, QString::fromUtf8(texts::kStopPlayingHint));
    QAction* open = AddBarButton(bar_, 6, QString::fromUtf8(texts::kOpenRecordingFolder));
    bar_->addSeparator();
    QAction* remove = AddBarButton(bar_, 2, QString::fromUtf8(texts::kDeleteRecordingFile));
    connect(play, &QAction::triggered, this, [this] { PlaySelected(); });
    connect(stop, &QAction::triggered, this, [this] {
        // Actions members may be empty, so each is checked before it is called.
        if (actions_.stop) actions_.stop();
    });
    connect(open, &QAction::triggered, this, [this] { OpenSelectedFolder(); });
    connect(remove, &QAction::triggered, this, [this] { DeleteSelected(); });

    filter_ = new QLineEdit(this);
    filter_->setPlaceholderText(QString::fromUtf8(texts::kRecordingsFilterName));
    filter_->setAccessibleName(QString::fromUtf8(texts::kRecordingsFilterName));
    filter_->setToolTip(QString::fromUtf8(texts::kRecordingsFilterHint));
    filter_->setClearButtonEnabled(true);
    connect(filter_, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
    // Esc in the filter empties it, as in the Browse page's filter.
    auto* clear = new QShortcut(QKeySequence(Qt::Key_Escape), filter_);
    // WidgetShortcut limits Esc to while the filter has focus.
    clear->setContext(Qt::WidgetShortcut);
    connect(clear, &QShortcut::activated, filter_, &QLineEdit::clear);

    list_ = NewReportList(this, {QString::fromUtf8(texts::kRecordedColumn), QString::fromUtf8(texts::kArtistColumn),
                                 QString::fromUtf8(texts::kTitleColumn), QString::fromUtf8(texts::kStationCaption),
                                 QString::fromUtf8(texts::kLengthColumn), QString::fromUtf8(texts::kKindColumn),
                                 QString::fromUtf8(texts::kFileColumn)});
    list_->setAccessibleName(QString::fromUtf8(texts::kRecordingsListName));
    // The widths are in pixels, in Column order.
    const int widths[kColumnCount] = {130, 110, 150, 110, 50, 60, 60};
    for (int i = 0; i < kColumnCount; ++i) list_->setColumnWidth(i, widths[i]);
    // A click on a column sorts by it. The list sorts itself only then: rows read in the order
    // of the Recorded column are put in their place, so that a page costs what it holds and
    // not a sort of the whole history.
    QHeaderView* header = list_->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Setting the indicator sorts nothing: rows arrive newest first and AddRows keeps that order.
    header->setSortIndicator(kRecorded, Qt::DescendingOrder);
    connect(header, &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) { list_->sortItems(column, order); });
    // Enter or a double click plays the recording; the Delete key deletes its file.
    connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* row) {
        // An activated row that is not selected is made current, so that PlaySelected, which reads
        // the selection, acts on it.
        if (row && !row->isSelected()) list_->setCurrentItem(row);
        PlaySelected();
    });
    auto* deleteKey = new QShortcut(QKeySequence::Delete, list_);
    // Delete acts only while the list has focus.
    deleteKey->setContext(Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, [this] { DeleteSelected(); });

    counts_ = new QLabel(this);
    counts_->setAccessibleName(QString::fromUtf8(texts::kWholeSongCountName));
    counts_->setContentsMargins(4, 2, 4, 2);

    // The counts line sits below the list in the layout LayOutListPage returns.
    LayOutListPage(this, bar_, filter_, list_)->addWidget(counts_);
    setTabOrder(filter_, list_);

    olderPages_ = new QTimer(this);
    olderPages_->setSingleShot(true);
    // A zero-interval single shot lets each older page be read in a later event-loop turn;
    // ReadOlderPage restarts it while full pages come back.
    olderPages_->setInterval(0);
    connect(olderPages_, &QTimer::timeout, this, [this] { ReadOlderPage(); });
    newRows_ = new QTimer(this);
    // The newest rows are polled every kNewRowsIntervalMs (1000 ms), but only while the page
    // shows, since hideEvent stops the timer.
    newRows_->setInterval(kNewRowsIntervalMs);
    connect(newRows_, &QTimer::timeout, this, [this] { ReadNewRows(); });
}

RecordingsPage::~RecordingsPage() = default;

void RecordingsPage::OpenHistory(const std::string& path) {
    try {
        // A throwing constructor leaves db_ as it was; the reason goes to the counts line.
        db_ = std::make_unique<HistoryDb>(path);
    } catch (const std::exception& error) {
        ShowFailure(error);
    }
    // A hidden page does not read now, because showEvent reloads anyway.
    if (isVisible()) Reload();
}

void RecordingsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Every showing reads the list anew, so file states are checked again.
    Reload();
    newRows_->start();
}

void RecordingsPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    newRows_->stop();
    // A pending older-page read is dropped too, and the next show starts over from Reload.
    olderPages_->stop();
}

void RecordingsPage::Reload() {
    list_->clear();
    // kNewest marks that no row has been read yet; ReadNewRows tests for it.
    oldestRead_ = HistoryDb::kNewest;
    newestRead_ = 0;
    wholeToday_ = wholeInAll_ = 0;
    // Local midnight is taken at each reload, so "today" does not roll over until the next reload.
    midnight_ = QDateTime(QDate::currentDate(), QTime(0, 0)).toSecsSinceEpoch();
    if (!db_) return;
    // Empty rows show zero counts at once, before the first page arrives.
    Count({});
    ReadOlderPage();
}

void RecordingsPage::ReadOlderPage() {
    try {
        // Only Reload, after its db_ check, and the timer this method starts call it. Rows come
        // newest first, so front() is the newest and back() the oldest.
        const auto rows = db_->OlderThan(oldestRead_, kPageRows);
        if (rows.empty()) return;
        // max keeps a higher id that ReadNewRows may already have reached.
        newestRead_ = std::max(newestRead_, rows.front().id);
        oldestRead_ = rows.back().id;
        AddRows(rows, false);
        Count(rows);
        // Only a full page can have more behind it. With 450 rows, reads of 200, 200 and 50 end
        // the chain; with exactly 400, a third read finds no rows and stops above.
        if (static_cast<int>(rows.size()) == kPageRows) olderPages_->start();
    } catch (const std::exception& error) {
        ShowFailure(error);
    }
}

void RecordingsPage::ReadNewRows() {
    if (!db_) return;
    try {
        // At most kPageRows rows are read per tick, so a larger burst is caught up over the
        // following ticks.
        const auto rows = db_->NewerThan(newestRead_, kPageRows);
        if (rows.empty()) return;
        newestRead_ = rows.back().id;
        // When the history was empty at the reload, the first new rows also mark where older reads
        // would go on from.
        if (oldestRead_ == HistoryDb::kNewest) oldestRead_ = rows.front().id;
        AddRows(rows, true);
        Count(rows);
    } catch (const std::exception& error) {
        ShowFailure(error);
    }
}

void RecordingsPage::AddRows(const std::vector<StoredRecording>& rows, bool newer) {
    // Older pages come newest first, newer rows oldest first.
    QList<QTreeWidgetItem*> items;
    for (const StoredRecording& stored : rows) items << new RecordingItem(stored);
    QHeaderView* header = list_->header();
    // When sorted by another column, the batch is appended and the whole list resorted. When
    // sorted by Recorded, the batch goes at the top or bottom as it stands, or reversed: newer
    // rows (oldest first) in descending order are reversed and go on top, and older pages (newest
    // first) in ascending order are reversed and go on top too.
    const bool descending = header->sortIndicatorOrder() == Qt::DescendingOrder;
    if (header->sortIndicatorSection() != kRecorded) {
        list_->addTopLevelItems(items);
        list_->sortItems(header->sortIndicatorSection(), header->sortIndicatorOrder());
    } else if (newer == descending) {
        std::reverse(items.begin(), items.end());
        list_->insertTopLevelItems(0, items);
    } else {
        list_->addTopLevelItems(items);
    }
    // An item takes Hidden only once it is in a list.
    const QStringList words = FilterWords(filter_->text());
    for (QTreeWidgetItem* item : items)
        item->setHidden(!MatchesFilter(static_cast<RecordingItem*>(item)->searchKey, words));
}

void RecordingsPage::Count(const std::vector<StoredRecording>& rows) {
    // Counted from the rows as they are read, so that no query runs through the whole history
    // on this thread.
    for (const StoredRecording& stored : rows) {
        if (!IsRecordedWholeSong(stored.row)) continue;
        ++wholeInAll_;
        // A whole song counts as today when it started at or after the midnight taken at the last
        // reload.
        if (stored.row.started >= midnight_) ++wholeToday_;
    }
    counts_->setText(QString::fromStdString(texts::WholeSongCounts(wholeToday_, wholeInAll_)));
}

void RecordingsPage::ShowFailure(const std::exception& error) {
    // The failure replaces the counts text until the next Count writes over it.
    counts_->setText(QString::fromStdString(texts::HistoryUnavailable(error.what())));
}

void RecordingsPage::ApplyFilter() {
    ApplyListFilter(list_, filter_->text(), [](QTreeWidgetItem* row) { return static_cast<RecordingItem*>(row)->searchKey; });
}

RecordingItem* RecordingsPage::SelectedRow() const {
    const auto selected = list_->selectedItems();
    // Play and open act on the first item selectedItems() returns.
    return selected.isEmpty() ? nullptr : static_cast<RecordingItem*>(selected.front());
}

void RecordingsPage::PlaySelected() {
    RecordingItem* row = SelectedRow();
    // Nothing plays unless the last shown state is Kept or Set apart.
    if (!row || !row->FileIsThere() || !actions_.play) return;
    actions_.play(row->recording);
}

void RecordingsPage::OpenSelectedFolder() {
    RecordingItem* row = SelectedRow();
    if (!row || row->recording.path.empty() || !actions_.open) return;
    // The containing folder is opened even when the file itself is gone.
    actions_.open(QUrl::fromLocalFile(QFileInfo(Utf8(row->recording.path)).absolutePath()));
}

void RecordingsPage::DeleteSelected() {
    // Each selected row is confirmed separately; rows whose file is not shown as there are skipped
    // without asking.
    for (QTreeWidgetItem* selected : list_->selectedItems()) {
        auto* row = static_cast<RecordingItem*>(selected);
        if (!row->FileIsThere()) continue;
        const std::string& path = row->recording.path;
        if (!dialogs_.AskYesNo(this, MessageKind::Confirmation,
                               QString::fromStdString(texts::DeleteRecordingQuestion(path))))
            continue;
        const FileResult removed = RealFileSystem().Remove(path);
        // A file that was already gone (ENOENT) is treated as removed, so its row is still marked
        // deleted.
        if (!removed.ok() && removed.error() != ENOENT) {
            dialogs_.ShowMessage(this, MessageKind::Error,
                                 QString::fromStdString(texts::CannotDeleteRecording(path, removed.Reason())));
            continue;
        }
        try {
            db_->MarkDeleted(row->id);
        } catch (const std::exception& error) {
            ShowFailure(error);
        }
        // The row shows Deleted even when MarkDeleted failed; a reload would then show the file as
        // missing instead.
        row->recording.outcome = kOutcomeDeleted;
        row->ShowFile();
    }
}

}  // namespace wt::ui
