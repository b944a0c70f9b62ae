// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScheduleEditDialog.h"

#include "platform/FileNames.h"
#include "schedule/ScheduleText.h"
#include "texts/UserTexts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace wt::ui {

namespace {

using texts::kChooseDay;
using texts::kChooseFolder;
using texts::kChooseStation;

// Edits one schedule in a form. The constructor fills every control from initial. accept() reads
// the controls back into a copy of result_, checks it, and stores it only when every check passes,
// so result_ still equals initial after Cancel. The station box lists stations_ by title, and each
// item carries its index into stations_ as data, which ChosenStation() maps typed text back to.
// ShowGenreFolder() follows the station choice and FollowChoices() follows the radio buttons; both
// run once at the end of the constructor, so the first view matches initial.
template <typename W>
W* Named(W* widget, const QString& name) {
    widget->setAccessibleName(name);
    return widget;
}

// Lays the widgets side by side, held to the left by a trailing stretch.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets) row->addWidget(w);
    row->addStretch();
    return row;
}

// Converts seconds since midnight to a time and back: 3725 gives 01:02:05, and SecondOf turns that
// into 3725 again.
QTime TimeOf(int second) { return QTime(second / 3600, second / 60 % 60, second % 60); }
int SecondOf(const QTime& time) { return time.hour() * 3600 + time.minute() * 60 + time.second(); }

}  // namespace

ScheduleEditDialog::ScheduleEditDialog(QWidget* parent, UserDialogs& dialogs, std::vector<StationRecord> stations,
                                       const schedule::Schedule& initial, const std::string& workingPath)
    : QDialog(parent), dialogs_(dialogs), stations_(std::move(stations)), workingPath_(workingPath),
      result_(initial) {
    setWindowTitle(QString::fromUtf8(texts::kScheduleRecording));
    // A station no longer in the catalogue stays choosable for its own schedule.
    const bool known = std::any_of(stations_.begin(), stations_.end(),
                                   [&](const StationRecord& s) { return s.URL == initial.url; });
    // The missing station is rebuilt from the schedule's own id, genre, title and URL and
    // appended, so it takes the last index.
    if (!initial.url.empty() && !known)
        stations_.push_back({initial.stationId, initial.genre, initial.title, 0, initial.url});

    station_ = Named(new QComboBox(this), QString::fromUtf8(texts::kStationCaption));
    // Editable so the user can type part of a title; NoInsert keeps typed text from becoming a new
    // item.
    station_->setEditable(true);
    station_->setInsertPolicy(QComboBox::NoInsert);
    station_->setMinimumWidth(320);
    for (std::size_t i = 0; i < stations_.size(); ++i) {
        // The item data is the index into stations_, which ChosenStation() reads back.
        station_->addItem(QString::fromStdString(stations_[i].Title), static_cast<int>(i));
        station_->setItemData(static_cast<int>(i), QString::fromStdString(stations_[i].Genre), Qt::ToolTipRole);
    }
    // Typed text matches anywhere inside a title, with the matches shown in a popup.
    station_->completer()->setFilterMode(Qt::MatchContains);
    station_->completer()->setCompletionMode(QCompleter::PopupCompletion);
    // No station is chosen unless initial's URL matches one below; if several match, the last one
    // wins.
    station_->setCurrentIndex(-1);
    for (std::size_t i = 0; i < stations_.size(); ++i)
        if (!initial.url.empty() && stations_[i].URL == initial.url) station_->setCurrentIndex(static_cast<int>(i));

    date_ = Named(new QDateEdit(QDate(initial.date.year, initial.date.month, initial.date.day), this),
                  QString::fromUtf8(texts::kFirstDay));
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date_->setCalendarPopup(true);
    start_ = Named(new QTimeEdit(TimeOf(initial.startSecond), this), QString::fromUtf8(texts::kStartTime));
    start_->setDisplayFormat(QStringLiteral("HH:mm:ss"));

    forMinutes_ = Named(new QRadioButton(QString::fromUtf8(texts::kFor), this), QString::fromUtf8(texts::kFor));
    minutes_ = Named(new QSpinBox(this), QString::fromUtf8(texts::kMinutesName));
    // From 1 minute up to one day's worth of minutes.
    minutes_->setRange(1, schedule::kSecondsPerDay / 60);
    minutes_->setSuffix(QString::fromUtf8(texts::kMinutesSuffix));
    // At least one minute even for a shorter duration: 30 seconds gives 30/60 = 0, raised to 1.
    minutes_->setValue(std::max(1, initial.durationSeconds / 60));
    until_ = Named(new QRadioButton(QString::fromUtf8(texts::kUntil), this), QString::fromUtf8(texts::kUntil));
    end_ = Named(new QTimeEdit(TimeOf(initial.endSecond), this), QString::fromUtf8(texts::kEndTime));
    end_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    (initial.length == schedule::Length::Until ? until_ : forMinutes_)->setChecked(true);
    // Each set of radio buttons gets its own group, so length, repeat and save-to each exclude
    // only within themselves rather than across all seven buttons.
    auto* lengthGroup = new QButtonGroup(this);
    lengthGroup->addButton(forMinutes_);
    lengthGroup->addButton(until_);

    once_ = Named(new QRadioButton(QString::fromUtf8(texts::kOnce), this), QString::fromUtf8(texts::kOnce));
    daily_ = Named(new QRadioButton(QString::fromUtf8(texts::kDaily), this), QString::fromUtf8(texts::kDaily));
    onDays_ = Named(new QRadioButton(QString::fromUtf8(texts::kOnTheseDays), this),
                    QString::fromUtf8(texts::kOnTheseDaysName));
    auto* repeatGroup = new QButtonGroup(this);
    for (QRadioButton* b : {once_, daily_, onDays_}) repeatGroup->addButton(b);
    (initial.repeat == schedule::Repeat::Once    ? once_
     : initial.repeat == schedule::Repeat::Daily ? daily_
                                                 : onDays_)
        ->setChecked(true);
    auto* dayRow = new QHBoxLayout;
    for (int i = 0; i < 7; ++i) {
        const QString name = QLatin1String(schedule::kWeekdayNames[i]);
        days_[i] = Named(new QCheckBox(name, this), name);
        // Bit i of weekdays is the box for kWeekdayNames[i]. For example, weekdays 5 (binary 101)
        // checks the first and third boxes.
        days_[i]->setChecked((initial.weekdays >> i) & 1);
        dayRow->addWidget(days_[i]);
    }
    dayRow->addStretch();

    // Its text is set by ShowGenreFolder(), which appends the folder it resolves to.
    genreFolder_ = Named(new QRadioButton(this), QString::fromUtf8(texts::kGenreFolder));
    otherFolder_ = Named(new QRadioButton(QString::fromUtf8(texts::kAnotherFolder), this),
                         QString::fromUtf8(texts::kAnotherFolderName));
    auto* outputGroup = new QButtonGroup(this);
    outputGroup->addButton(genreFolder_);
    outputGroup->addButton(otherFolder_);
    (initial.output == schedule::Output::OtherFolder ? otherFolder_ : genreFolder_)->setChecked(true);
    folder_ = Named(new QLineEdit(QString::fromStdString(initial.folder), this), QString::fromUtf8(texts::kFolderName));
    folder_->setMinimumWidth(260);
    auto* browse =
        Named(new QPushButton(QString::fromUtf8(texts::kBrowseMore), this), QString::fromUtf8(texts::kBrowse));
    // Kept so FollowChoices() can enable the button together with the folder field.
    browse_ = browse;
    connect(browse, &QPushButton::clicked, this, [this] {
        // Only a chosen folder replaces the text; cancelling the chooser leaves the text as it
        // was.
        if (auto chosen = dialogs_.ChooseFolder(this, QString::fromUtf8(texts::kRecordInto),
                                                QString::fromUtf8(texts::kFolderLabel)))
            folder_->setText(*chosen);
    });

    auto* form = new QFormLayout;
    form->addRow(QString::fromUtf8(texts::kStationLabel), station_);
    form->addRow(QString::fromUtf8(texts::kFirstDayLabel), date_);
    form->addRow(QString::fromUtf8(texts::kStartLabel), start_);
    auto* length = new QVBoxLayout;
    length->addLayout(Row({forMinutes_, minutes_}));
    length->addLayout(Row({until_, end_}));
    form->addRow(QString::fromUtf8(texts::kLengthLabel), length);
    auto* repeat = new QVBoxLayout;
    repeat->addLayout(Row({once_, daily_, onDays_}));
    repeat->addLayout(dayRow);
    form->addRow(QString::fromUtf8(texts::kRepeatLabel), repeat);
    auto* output = new QVBoxLayout;
    output->addWidget(genreFolder_);
    output->addLayout(Row({otherFolder_, folder_, browse}));
    form->addRow(QString::fromUtf8(texts::kSaveToLabel), output);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(QString::fromUtf8(texts::kOkCaption));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(QString::fromUtf8(texts::kCancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Retitles the genre-folder option whenever the station changes.
    connect(station_, &QComboBox::currentIndexChanged, this, &ScheduleEditDialog::ShowGenreFolder);
    // Any of these buttons switching re-runs FollowChoices().
    for (QRadioButton* b : {forMinutes_, until_, once_, daily_, onDays_, genreFolder_, otherFolder_})
        connect(b, &QRadioButton::toggled, this, &ScheduleEditDialog::FollowChoices);
    ShowGenreFolder();
    FollowChoices();
}

int ScheduleEditDialog::ChosenStation() const {
    // Finds the trimmed box text among the item titles, case-insensitively by default, so typed
    // text counts even when no item was picked. Two stations with the same title resolve to the
    // first one; text that matches no title gives -1.
    const int index = station_->findText(station_->currentText().trimmed(), Qt::MatchFixedString);
    return index < 0 ? -1 : station_->itemData(index).toInt();
}

void ScheduleEditDialog::ShowGenreFolder() {
    const int chosen = ChosenStation();
    QString text = QString::fromUtf8(texts::kGenreFolder);
    // Appends the working path joined directly with the genre after SanitizeFileName, in the form
    // texts::InBrackets gives it.
    if (chosen >= 0)
        text += QString::fromStdString(
            texts::InBrackets(workingPath_ + SanitizeFileName(stations_[static_cast<std::size_t>(chosen)].Genre)));
    genreFolder_->setText(text);
}

void ScheduleEditDialog::FollowChoices() {
    // Only the controls of the checked options take input; the others keep their values.
    minutes_->setEnabled(forMinutes_->isChecked());
    end_->setEnabled(until_->isChecked());
    for (QCheckBox* day : days_) day->setEnabled(onDays_->isChecked());
    folder_->setEnabled(otherFolder_->isChecked());
    browse_->setEnabled(otherFolder_->isChecked());
}

void ScheduleEditDialog::accept() {
    // The checks run in order: station, days, folder. The first failure warns and returns without
    // closing, leaving result_ unchanged.
    const int chosen = ChosenStation();
    if (chosen < 0) {
        dialogs_.ShowMessage(this, MessageKind::Warning, QString::fromUtf8(kChooseStation));
        return;
    }
    // Starting from result_ carries over fields this form doesn't show, such as enabled.
    schedule::Schedule s = result_;
    const StationRecord& station = stations_[static_cast<std::size_t>(chosen)];
    s.stationId = station.ID;
    s.url = station.URL;
    s.title = station.Title;
    s.genre = station.Genre;
    const QDate day = date_->date();
    s.date = {day.year(), day.month(), day.day()};
    s.startSecond = SecondOf(start_->time());
    s.length = until_->isChecked() ? schedule::Length::Until : schedule::Length::Duration;
    // Both the duration and the end time are stored whichever length is chosen, so the unused one
    // is kept too.
    s.durationSeconds = minutes_->value() * 60;
    s.endSecond = SecondOf(end_->time());
    s.repeat = once_->isChecked() ? schedule::Repeat::Once
               : daily_->isChecked() ? schedule::Repeat::Daily
                                     : schedule::Repeat::Weekdays;
    s.weekdays = 0;
    for (int i = 0; i < 7; ++i)
        if (days_[i]->isChecked()) s.weekdays |= static_cast<std::uint8_t>(1 << i);
    // Day bits are kept only for the on-these-days repeat; Once and Daily store 0.
    if (s.repeat != schedule::Repeat::Weekdays) s.weekdays = 0;
    // On-these-days with no day ticked would never record, so it is refused.
    if (s.repeat == schedule::Repeat::Weekdays && s.weekdays == 0) {
        dialogs_.ShowMessage(this, MessageKind::Warning, QString::fromUtf8(kChooseDay));
        return;
    }
    s.output = otherFolder_->isChecked() ? schedule::Output::OtherFolder : schedule::Output::GenreFolder;
    // For another folder, the trimmed text gets a trailing '/', so "/music/rec" becomes
    // "/music/rec/". The genre choice stores an empty folder.
    s.folder = folder_->text().trimmed().toStdString();
    if (s.output == schedule::Output::OtherFolder) {
        if (s.folder.empty()) {
            dialogs_.ShowMessage(this, MessageKind::Warning, QString::fromUtf8(kChooseFolder));
            return;
        }
        if (s.folder.back() != '/') s.folder += '/';
    } else {
        s.folder.clear();
    }
    result_ = s;
    // The dialog closes as Accepted only after result_ holds the checked schedule.
    QDialog::accept();
}

}  // namespace wt::ui
