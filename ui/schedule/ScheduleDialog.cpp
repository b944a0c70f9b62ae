// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScheduleDialog.h"

#include "ScheduleEditDialog.h"
#include "ScheduleWords.h"

#include "schedule/LocalTime.h"
#include "schedule/Occurrences.h"
#include "texts/UserTexts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wt::ui {

namespace {

// Shows schedules_ as one row per schedule in the same order, so a row's index is the schedule's
// index. Every edit (Add, Edit, Delete, or a row's on/off box) first changes schedules_ and then
// goes through Changed(). Changed() hands the whole list to context_.apply and rebuilds every row
// with Fill(). While Fill() writes check states it sets filling_, so the itemChanged handler
// ignores changes it makes itself. The Next column is worked out from the clock each time the list
// is filled.
enum Column { kStation, kWhen, kLength, kSaveTo, kNext };

// Gives the button an accessible name apart from its shown text.
QPushButton* Button(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(name);
    return button;
}

}  // namespace

ScheduleDialog::ScheduleDialog(QWidget* parent, ScheduleDialogContext context, std::vector<schedule::Schedule> schedules)
    : QDialog(parent), context_(std::move(context)), schedules_(std::move(schedules)) {
    setWindowTitle(QString::fromUtf8(texts::kScheduledRecordings));
    resize(900, 320);
    list_ = new QTreeWidget(this);
    list_->setAccessibleName(QString::fromUtf8(texts::kSchedulesName));
    list_->setHeaderLabels({QString::fromUtf8(texts::kStationCaption), QString::fromUtf8(texts::kWhenColumn),
                            QString::fromUtf8(texts::kLengthColumn), QString::fromUtf8(texts::kSaveToColumn),
                            QString::fromUtf8(texts::kNextColumn)});
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setAllColumnsShowFocus(true);
    // Widths for the first four columns only; Next keeps the header's default.
    const int widths[] = {150, 220, 90, 190};
    for (int i = 0; i < 4; ++i) list_->setColumnWidth(i, widths[i]);

    auto* add = Button(QString::fromUtf8(texts::kAddMore), QString::fromUtf8(texts::kAdd), this);
    edit_ = Button(QString::fromUtf8(texts::kEditMore), QString::fromUtf8(texts::kEdit), this);
    delete_ = Button(QString::fromUtf8(texts::kDelete), QString::fromUtf8(texts::kDelete), this);
    auto* close = Button(QString::fromUtf8(texts::kClose), QString::fromUtf8(texts::kClose), this);
    // nullptr: the new schedule starts with no station chosen.
    connect(add, &QPushButton::clicked, this, [this] { AddFor(nullptr); });
    connect(edit_, &QPushButton::clicked, this, &ScheduleDialog::EditSelected);
    connect(delete_, &QPushButton::clicked, this, &ScheduleDialog::DeleteSelected);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &ScheduleDialog::EditSelected);
    // Edit and Delete act on the selected row, so they are enabled only while one is selected.
    connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] {
        edit_->setEnabled(SelectedIndex() >= 0);
        delete_->setEnabled(SelectedIndex() >= 0);
    });
    // The on/off box of a row.
    connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // Skips the check states Fill() sets, and changes to other columns.
        if (filling_ || column != kStation) return;
        const int index = list_->indexOfTopLevelItem(item);
        if (index < 0) return;
        const bool on = item->checkState(kStation) == Qt::Checked;
        // Only an actual flip of the box is stored and applied.
        if (schedules_[static_cast<std::size_t>(index)].enabled == on) return;
        schedules_[static_cast<std::size_t>(index)].enabled = on;
        // Not from inside the item's own signal: filling the list again deletes the item.
        QTimer::singleShot(0, this, &ScheduleDialog::Changed);
    });

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {add, edit_, delete_}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    Fill();
}

void ScheduleDialog::Fill() {
    filling_ = true;
    // The selection is kept by row index across clear(). It stays on the same schedule after an
    // edit, but after a delete the same index lands on the following row.
    const int selected = SelectedIndex();
    list_->clear();
    // One timestamp for all rows, so every Next text is judged against the same moment.
    const std::int64_t now = context_.clock->UnixTime();
    for (const schedule::Schedule& s : schedules_) {
        auto* item = new QTreeWidgetItem(list_);
        item->setText(kStation, QString::fromStdString(s.title));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(kStation, s.enabled ? Qt::Checked : Qt::Unchecked);
        item->setToolTip(kStation, QString::fromStdString(s.url));
        item->setText(kWhen, WhenText(s));
        item->setText(kLength, LengthText(s));
        // A genre-folder schedule shows the folder derived from the station's genre; otherwise its
        // own folder is shown.
        const QString folder = s.output == schedule::Output::GenreFolder
                                   ? QString::fromStdString(texts::GenreFolderOf(s.genre))
                                   : QString::fromStdString(s.folder);
        item->setText(kSaveTo, folder);
        item->setToolTip(kSaveTo, folder);
        // Next reads off when the schedule is disabled, and over when no window ends after now.
        // While a window is running it reads now-until with the window's end time; otherwise it
        // shows the start of the coming window.
        auto window = schedule::WindowEndingAfter(s, now);
        QString next = !s.enabled ? QString::fromUtf8(texts::kNextOff)
                       : !window  ? QString::fromUtf8(texts::kNextOver)
                       : window->Contains(now)
                           ? QString::fromStdString(texts::NowUntil(ClockTime(window->end).toStdString()))
                           : DayAndTime(window->start);
        item->setText(kNext, next);
    }
    // The old index is restored only if that row still exists.
    if (selected >= 0 && selected < list_->topLevelItemCount()) list_->topLevelItem(selected)->setSelected(true);
    edit_->setEnabled(SelectedIndex() >= 0);
    delete_->setEnabled(SelectedIndex() >= 0);
    filling_ = false;
}

void ScheduleDialog::Changed() {
    // apply may be empty; the list is refilled either way.
    if (context_.apply) context_.apply(schedules_);
    Fill();
}

int ScheduleDialog::SelectedIndex() const {
    const auto selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->indexOfTopLevelItem(selected.front());
}

schedule::Schedule ScheduleDialog::NewSchedule(const StationRecord* station) const {
    schedule::Schedule s;
    if (station) {
        s.stationId = station->ID;
        s.url = station->URL;
        s.title = station->Title;
        s.genre = station->Genre;
    }
    // Today, at the next whole hour, for an hour.
    const std::int64_t now = context_.clock->UnixTime();
    const schedule::LocalDateTime local = schedule::ToLocal(now);
    s.date = local.date;
    // Example: at 14:25 local time the second is 51900, 51900/3600 = 14, plus 1 gives 15, so the
    // start is 54000 (15:00). At 23:10, (23+1)%24 = 0 gives midnight, and the next line moves the
    // date to tomorrow.
    s.startSecond = (local.second / 3600 + 1) % 24 * 3600;
    if (s.startSecond == 0) s.date = schedule::AddDays(s.date, 1);
    s.durationSeconds = 3600;
    // The end wraps past midnight: a start at 23:00 (82800) ends at 0, not 86400.
    s.endSecond = (s.startSecond + 3600) % schedule::kSecondsPerDay;
    return s;
}

bool ScheduleDialog::AddFor(const StationRecord* station) {
    // The edit dialog gets a fresh copy of the catalogue each time it opens.
    ScheduleEditDialog edit(this, *context_.dialogs, context_.stations(), NewSchedule(station), context_.workingPath);
    if (edit.exec() != QDialog::Accepted) return false;
    // A new schedule goes last, so after Changed() refills the list its row is the last one, and
    // that row is selected.
    schedules_.push_back(edit.Result());
    Changed();
    list_->clearSelection();
    list_->topLevelItem(list_->topLevelItemCount() - 1)->setSelected(true);
    return true;
}

void ScheduleDialog::EditSelected() {
    const int index = SelectedIndex();
    if (index < 0) return;
    // The schedule is overwritten only on OK; Cancel leaves it untouched.
    auto& s = schedules_[static_cast<std::size_t>(index)];
    ScheduleEditDialog edit(this, *context_.dialogs, context_.stations(), s, context_.workingPath);
    if (edit.exec() != QDialog::Accepted) return;
    s = edit.Result();
    Changed();
}

void ScheduleDialog::DeleteSelected() {
    const int index = SelectedIndex();
    if (index < 0) return;
    const auto& s = schedules_[static_cast<std::size_t>(index)];
    // Nothing is erased unless the user confirms, and s is not used after the erase.
    if (!context_.dialogs->AskYesNo(this, MessageKind::Confirmation,
                                    QString::fromStdString(texts::DeleteScheduleQuestion(s.title))))
        return;
    schedules_.erase(schedules_.begin() + index);
    Changed();
}

}  // namespace wt::ui
