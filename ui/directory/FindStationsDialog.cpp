// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindStationsDialog.h"

#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "catalogue/StationCatalogue.h"
#include "directory/CatalogueImport.h"
#include "directory/RadioBrowserClient.h"
#include "net/HttpClient.h"
#include "settings/zIniData.h"
#include "texts/UserTexts.h"
#include "update/StationMerge.h"

namespace wt::ui {

namespace {

// Converts catalogue and directory text into Qt strings for the widgets.
QString Q(const std::string& text) { return QString::fromStdString(text); }
// Trims surrounding whitespace before converting, so a field holding only spaces gives an empty
// query term.
std::string S(const QString& text) { return text.trimmed().toStdString(); }

// Every control is named for assistive tools by the text a sighted user reads for it.
QLabel* NamedLabel(const QString& text, QWidget* field, QWidget* parent) {
    // The buddy lets a mnemonic in the label text move the focus to the field.
    auto* label = new QLabel(text, parent);
    label->setAccessibleName(text);
    label->setBuddy(field);
    field->setAccessibleName(text);
    return label;
}

QPushButton* NamedButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(text);
    return button;
}

}  // namespace

// exec() blocks until the dialog closes. The dialog is destroyed on return, and its destructor
// joins any search thread. The result is true if any press of "Add" added a station during the
// dialog's life.
bool RunFindStationsDialog(QWidget* parent, StationCatalogue& catalogue, const std::vector<std::string>& blackList,
                           TzIniData& settings, net::HttpClient& http) {
    FindStationsDialog dialog(parent, catalogue, blackList, settings, http);
    dialog.exec();
    return dialog.AddedAny();
}

FindStationsDialog::FindStationsDialog(QWidget* parent, StationCatalogue& catalogue,
                                       const std::vector<std::string>& blackList, TzIniData& settings,
                                       net::HttpClient& http, HostLookup lookup)
    : QDialog(parent), catalogue_(catalogue), blackList_(blackList), http_(http) {
    setWindowTitle(texts::kFindStations);
    setAccessibleName(texts::kFindStations);
    resize(760, 520);
    // The server list is read from the directory-servers setting, with an empty default. The
    // client keeps a reference to http_ and is used only through client_.
    client_ = std::make_unique<RadioBrowserClient>(
        http_, ServersFromSetting(settings.ReadString(setting::kDirectoryServers, "")), std::move(lookup));

    nameEdit = new QLineEdit(this);
    tagEdit = new QLineEdit(this);
    countryEdit = new QLineEdit(this);
    languageEdit = new QLineEdit(this);
    codecBox = new QComboBox(this);
    codecBox->setEditable(true);
    // The empty first entry leaves the codec term empty. The box is editable, so codecs missing
    // from the list can be typed.
    codecBox->addItems({"", "MP3", "AAC", "AAC+", "OGG", "OPUS", "FLAC"});
    minBitRateBox = new QSpinBox(this);
    // At the minimum, 0, the box shows the "any bit rate" text instead of a number.
    minBitRateBox->setRange(0, 32767);
    minBitRateBox->setSuffix(texts::kKbitPerSecond);
    minBitRateBox->setSpecialValueText(texts::kAnyBitRate);

    auto* form = new QFormLayout;
    form->addRow(NamedLabel(texts::kNameLabel, nameEdit, this), nameEdit);
    form->addRow(NamedLabel(texts::kTagLabel, tagEdit, this), tagEdit);
    form->addRow(NamedLabel(texts::kCountryLabel, countryEdit, this), countryEdit);
    form->addRow(NamedLabel(texts::kLanguageLabel, languageEdit, this), languageEdit);
    form->addRow(NamedLabel(texts::kCodecLabel, codecBox, this), codecBox);
    form->addRow(NamedLabel(texts::kMinimumBitRateLabel, minBitRateBox, this), minBitRateBox);

    searchButton = NamedButton(texts::kSearch, this);
    stopButton = NamedButton(texts::kStop, this);
    stopButton->setEnabled(false);
    auto* searchRow = new QHBoxLayout;
    searchRow->addStretch();
    searchRow->addWidget(searchButton);
    searchRow->addWidget(stopButton);

    results = new QTreeWidget(this);
    results->setColumnCount(6);
    results->setHeaderLabels({texts::kNameColumn, texts::kTagsColumn, texts::kCountryColumn, texts::kCodecColumn,
                              texts::kBitRateWordsColumn, texts::kVotesColumn});
    results->setRootIsDecorated(false);
    results->setUniformRowHeights(true);
    results->setSelectionMode(QAbstractItemView::ExtendedSelection);
    results->setSortingEnabled(true);
    // The first search's rows appear with the most-voted station on top, until the user clicks
    // another header.
    results->sortByColumn(kVotesColumn, Qt::DescendingOrder);
    results->header()->resizeSection(kNameColumn, 230);
    results->header()->resizeSection(kTagsColumn, 170);
    auto* resultsLabel = NamedLabel(texts::kStationsFound, results, this);

    genreBox = new QComboBox(this);
    genreBox->setEditable(true);
    // A typed genre stays as text only and is not added as a new item.
    genreBox->setInsertPolicy(QComboBox::NoInsert);
    genreBox->setMinimumWidth(200);
    addButton = NamedButton(texts::kAddToCatalogue, this);
    closeButton = NamedButton(texts::kClose, this);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(NamedLabel(texts::kGenreLabel, genreBox, this));
    addRow->addWidget(genreBox, 1);
    addRow->addWidget(addButton);
    addRow->addStretch();
    addRow->addWidget(closeButton);

    status = new QLabel(this);
    status->setWordWrap(true);
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(searchRow);
    layout->addWidget(resultsLabel);
    layout->addWidget(results, 1);
    layout->addLayout(addRow);
    layout->addWidget(status);
    SetStatus(texts::kTypeAndSearch);

    // A snapshot of the catalogue's genres, offered after the selected stations' tags. It is
    // refreshed only when an add succeeds.
    catalogueGenres_ = catalogue_.Genres();
    for (const std::string& genre : catalogueGenres_) genreBox->addItem(Q(genre));
    // Clears the editable text, so no genre is preselected even though the list has items.
    genreBox->setCurrentText({});

    connect(searchButton, &QPushButton::clicked, this, [this] { StartSearch(); });
    connect(stopButton, &QPushButton::clicked, this, [this] { StopSearch(); });
    connect(addButton, &QPushButton::clicked, this, [this] { AddSelected(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(results, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
    // textEdited fires only for user typing, not for setCurrentText, so this flag records real
    // typing. Nothing here clears it, so from then on SelectionChanged leaves the genre box alone.
    connect(genreBox->lineEdit(), &QLineEdit::textEdited, this, [this] { genreTyped_ = true; });
    // focusChanged is application-wide; FocusChanged filters by window, and the destructor
    // disconnects it first.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
    searchButton->setDefault(true);
    nameEdit->setFocus();
}

// Order matters: disconnect the global focus signal, raise the stop flag, then join. The thread
// uses both this and client_, which members' destruction frees after this body. stop_ is null if
// no search was ever started.
FindStationsDialog::~FindStationsDialog() {
    // The widgets' own destruction moves the focus; by then this is no longer a whole dialog.
    disconnect(qApp, nullptr, this, nullptr);
    // Raising the flag again after a StopSearch is harmless. It lets the client's abort poll end
    // the request, so the join does not wait for it to finish.
    if (stop_) stop_->store(true);
    if (worker_.joinable()) worker_.join();
}

void FindStationsDialog::SetStatus(const QString& text) {
    status->setText(text);
    status->setAccessibleName(text);
}

void FindStationsDialog::SetSearching(bool searching) {
    searching_ = searching;
    searchButton->setEnabled(!searching);
    stopButton->setEnabled(searching);
}

// Enter searches from the search fields and adds from the results and the genre box.
void FindStationsDialog::FocusChanged(QWidget* now) {
    // now is null when the focus leaves the application; focus in other windows, such as message
    // boxes, is ignored.
    if (!now || now->window() != this) return;
    // An editable combo box hands its focus to its line edit, so both are checked.
    const bool adding = now == results || now == genreBox || now == genreBox->lineEdit() || now == addButton;
    addButton->setDefault(adding);
    searchButton->setDefault(!adding);
}

void FindStationsDialog::StartSearch() {
    // Only one search runs at a time.
    if (searching_) return;
    // After StopSearch, the old thread may still be inside its request; it is joined here before
    // worker_ is reassigned.
    if (worker_.joinable()) worker_.join();  // a stopped search ends within its abort poll
    StationQuery query;
    query.name = S(nameEdit->text());
    query.tag = S(tagEdit->text());
    query.country = S(countryEdit->text());
    query.language = S(languageEdit->text());
    query.codec = S(codecBox->currentText());
    query.minBitRate = minBitRateBox->value();
    query.limit = limit_;
    // Each search gets a fresh flag shared with its thread. An old thread keeps its own raised
    // flag, so a new search cannot un-stop it.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    stop_ = stop;
    // Example: the first search gets generation 1. "Stop" raises it to 2, so a late ShowResults(1,
    // …) is dropped. The next search then runs as 3.
    const unsigned generation = ++generation_;
    SetSearching(true);
    SetStatus(texts::kSearching);
    // A raw pointer is enough: client_ lives until the destructor has joined the thread.
    RadioBrowserClient* client = client_.get();
    // The thread is joined before the dialog goes, so it may post to it; Qt drops what is
    // still queued when the dialog is destroyed.
    worker_ = std::thread([this, client, query, stop, generation] {
        try {
            // The client polls this callback to abort. A stopped search that still returns
            // normally posts its results, which the generation check then drops.
            std::vector<DirectoryStation> stations = client->Search(query, [stop] { return stop->load(); });
            std::string server = client->LastServer();
            // A queued call runs ShowResults on the dialog's GUI thread, where widgets and found_
            // may be touched.
            QMetaObject::invokeMethod(
                this,
                [this, generation, stations = std::move(stations), server]() mutable {
                    ShowResults(generation, std::move(stations), server);
                },
                Qt::QueuedConnection);
        } catch (const std::exception& e) {
            if (stop->load()) return;  // stopped: the dialog already says so
            std::string reason = e.what();
            QMetaObject::invokeMethod(this, [this, generation, reason] { ShowFailure(generation, reason); },
                                      Qt::QueuedConnection);
        }
    });
}

// Does not join: the thread ends by itself, and the next StartSearch or the destructor joins it.
void FindStationsDialog::StopSearch() {
    if (!searching_) return;
    stop_->store(true);
    // Makes any result or failure already queued from this search be ignored.
    ++generation_;
    SetSearching(false);
    SetStatus(texts::kSearchStopped);
}

// Close, Esc and the window's close button all end here. StopSearch does nothing when no search is
// running.
void FindStationsDialog::reject() {
    StopSearch();
    QDialog::reject();
}

// Esc during a search is consumed so the dialog stays open. Otherwise QDialog handles the key,
// closing on Esc through reject().
void FindStationsDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && searching_) {
        StopSearch();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Only the current search's failure is shown; its reason text goes to the status line.
void FindStationsDialog::ShowFailure(unsigned generation, const std::string& reason) {
    if (generation != generation_) return;
    SetSearching(false);
    SetStatus(Q(reason));
}

void FindStationsDialog::ShowResults(unsigned generation, std::vector<DirectoryStation> stations, std::string) {
    if (generation != generation_) return;
    SetSearching(false);
    found_ = std::move(stations);
    // Built from the catalogue as it is now, to mark results whose stream URL it already holds.
    const StationMerger catalogueUrls(catalogue_);
    const QBrush dimmed = palette().brush(QPalette::Disabled, QPalette::Text);
    // Sorting is off while filling, so rows are not re-sorted on each insert. Turning it back on
    // sorts once by the current column.
    results->setSortingEnabled(false);
    results->clear();
    for (std::size_t i = 0; i < found_.size(); ++i) {
        const DirectoryStation& s = found_[i];
        auto* item = new QTreeWidgetItem(results);
        item->setText(kNameColumn, Q(s.name));
        item->setText(kTagsColumn, Q(s.tags));
        item->setText(kCountryColumn, Q(s.country));
        item->setText(kCodecColumn, Q(s.codec) + (IsHlsStation(s) ? texts::kHlsMark : ""));
        // Numbers as numbers, so that the columns sort by value.
        item->setData(kBitRateColumn, Qt::DisplayRole, static_cast<qlonglong>(s.bitrate));
        item->setData(kVotesColumn, Qt::DisplayRole, static_cast<qlonglong>(s.votes));
        // Each row keeps its index into found_, because sorting moves rows. SelectionChanged and
        // AddSelected map back through it.
        item->setData(kNameColumn, Qt::UserRole, static_cast<qulonglong>(i));
        // A refused station is dimmed, made unselectable and given its refusal as a tooltip. One
        // already in the catalogue is only dimmed with a note and can still be selected.
        const StationRefusal refusal = CheckStation(s);
        QString note;
        if (refusal != StationRefusal::None) note = Q(RefusalMessage(refusal, s));
        else if (catalogueUrls.Knows(s.StreamUrl())) note = Q(texts::StationRefused(s.name, texts::kAlreadyInCatalogue));
        // A station that cannot be recorded cannot be chosen either; its tooltip says why.
        if (refusal != StationRefusal::None) item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
        if (!note.isEmpty()) {
            for (int c = 0; c < results->columnCount(); ++c) {
                item->setForeground(c, dimmed);
                item->setToolTip(c, note);
            }
        }
    }
    results->setSortingEnabled(true);
    // Example with limit_ 500: 500 stations give the most-voted text, 499 give the plain count,
    // and 0 gives the no-match text.
    if (found_.empty()) SetStatus(texts::kNoStationMatches);
    else if (found_.size() >= static_cast<std::size_t>(limit_))
        SetStatus(Q(texts::FoundMostVoted(found_.size())));
    else SetStatus(Q(texts::FoundStations(found_.size())));
}

// Collects the selected stations' tags, unique and in selection order, then the catalogue genres
// not already among them. The first tag becomes the genre; for example, "rock, pop" and "pop,jazz"
// give rock, pop, jazz with rock chosen.
void FindStationsDialog::SelectionChanged() {
    if (genreTyped_) return;
    const QList<QTreeWidgetItem*> selected = results->selectedItems();
    QStringList tags;
    for (QTreeWidgetItem* item : selected) {
        const DirectoryStation& s = found_[item->data(kNameColumn, Qt::UserRole).toULongLong()];
        // Empty parts are skipped; a part like " " survives the split but is dropped after
        // trimming.
        for (const QString& tag : Q(s.tags).split(',', Qt::SkipEmptyParts)) {
            const QString t = tag.trimmed();
            if (!t.isEmpty() && !tags.contains(t)) tags << t;
        }
    }
    // setCurrentText below does not fire textEdited, so refilling does not set genreTyped_.
    genreBox->clear();
    genreBox->addItems(tags);
    for (const std::string& genre : catalogueGenres_)
        if (!tags.contains(Q(genre))) genreBox->addItem(Q(genre));
    genreBox->setCurrentText(tags.isEmpty() ? QString() : tags.front());
}

// Stations are passed to AddStations in the row order currently shown, not in found_ order.
void FindStationsDialog::AddSelected() {
    std::vector<DirectoryStation> chosen;
    for (int row = 0; row < results->topLevelItemCount(); ++row) {  // in the order shown
        QTreeWidgetItem* item = results->topLevelItem(row);
        // A greyed, unrecordable row is never chosen, however its selection came about.
        if (item->isSelected() && (item->flags() & Qt::ItemIsSelectable)) chosen.push_back(found_[item->data(kNameColumn, Qt::UserRole).toULongLong()]);
    }
    // Nothing recordable selected: only the prompt changes.
    if (chosen.empty()) {
        SetStatus(texts::kSelectStationsToAdd);
        return;
    }
    // The same merger is asked again after adding, so it also reports the URLs it took in during
    // this call.
    StationMerger merger(catalogue_);
    ImportSummary summary;
    // The genre is the box's trimmed text, which may be empty.
    AddStations(merger, chosen, S(genreBox->currentText()), blackList_, summary);
    // The refreshed genres reach the genre box only on the next selection change.
    if (summary.added > 0) {
        addedAny_ = true;
        catalogueGenres_ = catalogue_.Genres();
    }
    SetStatus(Q(FormatImportSummary(summary)));
    // Selected, recordable rows whose URL the merger now knows, whether just added or already
    // present, are dimmed; their tooltips are left unchanged.
    for (int row = 0; row < results->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = results->topLevelItem(row);
        const DirectoryStation& s = found_[item->data(kNameColumn, Qt::UserRole).toULongLong()];
        if (item->isSelected() && CheckStation(s) == StationRefusal::None && merger.Knows(s.StreamUrl()))
            for (int c = 0; c < results->columnCount(); ++c)
                item->setForeground(c, palette().brush(QPalette::Disabled, QPalette::Text));
    }
}

}  // namespace wt::ui
