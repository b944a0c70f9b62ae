// SPDX-License-Identifier: GPL-3.0-or-later
#include "ManageGenresDialog.h"

#include "BrowseCommands.h"
#include "ButtonNames.h"
#include "NetListItem.h"

#include "texts/UserTexts.h"

#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace wt::ui {

namespace {
using texts::kConfirmDeleteStation;
// Deleting a genre empties its group, as "Delete all" does in the window.
}  // namespace

// Two pages in a stack: page 0 lists the stations of the genre picked in the top combo, and page 1
// is the station editor. The buttons down the right act on the list page. The constructor ends in
// FormCreate, which fills the genres and lists the first one.
TForm5::TForm5(const WindowParts& window, BrowseCommands& commands)
    : QDialog(window.window), window_(window), commands_(commands) {
    setWindowTitle(texts::kManageGenres);
    setFixedSize(474, 443);
    TeSComboBox1 = new QComboBox(this);
    TeSComboBox1->setGeometry(0, 0, 337, 24);
    pages_ = new QStackedWidget(this);
    pages_->setGeometry(0, 26, 337, 417);
    TeListBox1 = new QListWidget(pages_);
    pages_->addWidget(TeListBox1);

    auto* editor = new QWidget(pages_);
    auto* form = new QVBoxLayout(editor);
    // Each field is named by its label, for the keyboard (Alt+letter) and for screen readers.
    auto addField = [form](const char* label, QWidget* field) {
        auto* caption = new QLabel(label);
        caption->setBuddy(field);
        QString name = caption->text();
        if (name.endsWith(QLatin1Char(':'))) name.chop(1);
        field->setAccessibleName(name);
        form->addWidget(caption);
        form->addWidget(field);
    };
    TeSComboBox2 = new QComboBox;
    // Editable so that a station can be given a genre that is not yet listed.
    TeSComboBox2->setEditable(true);
    addField(texts::kGenreLabel, TeSComboBox2);
    urlEdit = new QLineEdit;
    addField(texts::kStationUrlLabel, urlEdit);
    auto* urlExample = new QLabel(texts::kStationUrlExample);
    form->addWidget(urlExample);
    titleEdit = new QLineEdit;
    addField(texts::kStationTitleLabel, titleEdit);
    form->addWidget(new QLabel(texts::kStationTitleExample));
    bitRateEdit = new QSpinBox;
    // The upper bound is the largest std::int16_t, the type the value is cast to when saved. 16 is
    // the starting value for a new station.
    bitRateEdit->setRange(0, 32767);
    bitRateEdit->setValue(16);
    bitRateEdit->setFixedWidth(121);
    addField(texts::kBitRateLabel, bitRateEdit);
    form->addStretch();
    auto* buttons = new QHBoxLayout;
    TeButton7 = new QPushButton(texts::kAdd);
    TeButton12 = new QPushButton(texts::kApply);
    auto* cancel = new QPushButton(texts::kCancel);
    // Add and Apply share one row with Cancel. ShowEditor shows only the one that fits the current
    // action.
    for (auto* b : {TeButton7, TeButton12, cancel}) {
        b->setFixedSize(103, 25);
        buttons->addWidget(b);
    }
    form->addLayout(buttons);
    pages_->addWidget(editor);

    // The right-hand column starts at x 344, with buttons 32 pixels apart.
    auto button = [this](const char* text, int top) {
        auto* b = new QPushButton(text, this);
        b->setGeometry(337 + 7, top, 121, 25);
        return b;
    };
    TeButton8 = button(texts::kDeleteGenre, 8);
    TeButton10 = button(texts::kAddStation, 40);
    TeButton9 = button(texts::kDeleteStation, 72);
    TeButton11 = button(texts::kEditStation, 104);
    done_ = button(texts::kDone, 136);
    // Delete Genre, Delete Station and Edit Station stay off until a genre or station is chosen.
    TeButton8->setEnabled(false);
    TeButton9->setEnabled(false);
    TeButton11->setEnabled(false);

    // activated fires only on the user's choice, not on setCurrentIndex, so SelectGenre and
    // FormCreate never reload the list through this signal.
    connect(TeSComboBox1, &QComboBox::activated, this, [this] { TeSComboBox1Change(); });
    // The station buttons follow the selected row however it was chosen: mouse, arrow keys, or
    // the dialog's own selection after a change.
    connect(TeListBox1, &QListWidget::currentRowChanged, this, [this] { TeListBox1Click(); });
    connect(TeListBox1, &QListWidget::itemClicked, this, [this] { TeListBox1Click(); });
    connect(TeButton8, &QPushButton::clicked, this, [this] { TeButton8Click(); });
    connect(TeButton10, &QPushButton::clicked, this, [this] { TeButton10Click(); });
    connect(TeButton9, &QPushButton::clicked, this, [this] { TeButton9Click(); });
    connect(TeButton11, &QPushButton::clicked, this, [this] { TeButton11Click(); });
    connect(done_, &QPushButton::clicked, this, &QDialog::accept);
    connect(TeButton7, &QPushButton::clicked, this, [this] { TeButton7Click(); });
    connect(TeButton12, &QPushButton::clicked, this, [this] { TeButton12Click(); });
    // Cancel returns to the list without saving.
    connect(cancel, &QPushButton::clicked, this, [this] { TeButton13Click(); });
    NameButtonsByCaption(this);
    FormCreate();
}

// Both combos are filled from the program's genre list in the same order.
void TForm5::FillGenreChoosers() {
    TeSComboBox1->clear();
    TeSComboBox2->clear();
    for (const auto& genre : window_.data.GenreList()) {
        TeSComboBox1->addItem(QString::fromStdString(genre));
        TeSComboBox2->addItem(QString::fromStdString(genre));
    }
}

// List page: the top combo is shown, Add and Apply are hidden, and Done becomes the default so
// that Enter closes the dialog.
void TForm5::ShowList() {
    pages_->setCurrentIndex(0);
    TeSComboBox1->show();
    TeButton7->hide();
    TeButton12->hide();
    SetDefaultButton(done_);
}

// save is TeButton7 (Add) or TeButton12 (Apply). The other one is hidden, and save becomes the
// default so that Enter stores the station.
void TForm5::ShowEditor(QPushButton* save) {
    save->show();
    (save == TeButton7 ? TeButton12 : TeButton7)->hide();
    TeSComboBox1->hide();
    pages_->setCurrentIndex(1);
    SetDefaultButton(save);
}

// At most one of the three buttons is the default at a time.
void TForm5::SetDefaultButton(QPushButton* button) {
    for (QPushButton* b : {done_, TeButton7, TeButton12}) b->setDefault(b == button);
}

bool TForm5::EditorShown() const { return pages_->currentIndex() == 1; }

void TForm5::reject() {
    // Esc in the editor leaves the editor, as "Cancel" does; in the list it closes the dialog.
    if (EditorShown()) {
        TeButton13Click();
        return;
    }
    QDialog::reject();
}

// Also runs after a station is added: it rebuilds both combos, returns to the list page, and lists
// the first genre when there is one.
void TForm5::FormCreate() {
    FillGenreChoosers();
    ShowList();
    if (TeSComboBox1->count() > 0) {
        TeSComboBox1->setCurrentIndex(0);
        TeSComboBox1Change();
    }
}

void TForm5::TeSComboBox1Change() {
    PopulateStationsMG(TeSComboBox1->currentText());
    // Delete Genre is on whenever a genre name is shown.
    TeButton8->setEnabled(!TeSComboBox1->currentText().isEmpty());
}

// ListStationIDs holds the catalogue ID of the list row at the same index, so both are rebuilt
// together in catalogue order. Selecting row 0 enables the station buttons through
// currentRowChanged.
void TForm5::PopulateStationsMG(const QString& genre) {
    TeListBox1->clear();
    ListStationIDs.clear();
    std::string name = genre.toStdString();
    window_.data.Catalogue().ForEachStation([&](const StationRecord& s) {
        if (s.Genre != name) return;
        TeListBox1->addItem(QString::fromStdString(s.Title));
        ListStationIDs.push_back(s.ID);
    });
    if (TeListBox1->count() > 0) TeListBox1->setCurrentRow(0);
}

void TForm5::TeListBox1Click() {
    QListWidgetItem* item = TeListBox1->currentItem();
    // A missing row or a row with an empty title turns off Delete Station and Edit Station.
    bool has = item && !item->text().isEmpty();
    TeButton9->setEnabled(has);
    TeButton11->setEnabled(has);
}

void TForm5::SelectGenre(const QString& genre) {
    int index = TeSComboBox1->findText(genre);
    if (index >= 0) TeSComboBox1->setCurrentIndex(index);
}

void TForm5::TeButton8Click() {
    QString genre = TeSComboBox1->currentText();
    if (!window_.dialogs.AskYesNo(this, MessageKind::Confirmation,
                                  QString::fromStdString(texts::ConfirmDeleteGenre(genre.toStdString()))))
        return;
    // DeleteGenre blacklists and deletes every station of the genre and removes its tree node and
    // genre-list entry. The dialog then drops the genre from its top combo and empties its list.
    commands_.DeleteGenre(genre.toStdString());
    TeSComboBox1->removeItem(TeSComboBox1->findText(genre));
    TeListBox1->clear();
    ListStationIDs.clear();
    TeButton8->setEnabled(false);
    TeButton9->setEnabled(false);
    TeButton11->setEnabled(false);
}

void TForm5::TeButton9Click() {
    int row = TeListBox1->currentRow();
    // The row must have a matching ID and a title, or nothing happens.
    if (row < 0 || row >= static_cast<int>(ListStationIDs.size()) || TeListBox1->item(row)->text().isEmpty()) return;
    if (!window_.dialogs.AskYesNo(this, MessageKind::Warning, QString::fromUtf8(kConfirmDeleteStation))) return;
    // A station that is no longer in the catalogue is left alone: no blacklist entry and no
    // deletion.
    if (!window_.data.Catalogue().DataSetGoto(ListStationIDs[static_cast<std::size_t>(row)])) return;
    commands_.BlackListTitle(window_.data.Catalogue().CurrentStation().Title);
    window_.data.Catalogue().DeleteCurrentStation();
    window_.browse.RelistCurrentNode();
    // takeItem detaches the row and delete frees it. The matching erase keeps the IDs aligned with
    // the rows.
    delete TeListBox1->takeItem(row);
    ListStationIDs.erase(ListStationIDs.begin() + row);
    QString genre = TeSComboBox1->currentText();
    SelectGenre(genre);
    // The selection keeps its index or moves to the new last row: deleting row 3 of 4 leaves 3
    // rows, and min(3, 2) selects row 2.
    if (TeListBox1->count() > 0) {
        TeListBox1->setCurrentRow(std::min(row, TeListBox1->count() - 1));
        return;
    }
    // Deleting a genre's last station removes the genre itself, as Delete Genre does, without a
    // second question.
    TeButton9->setEnabled(false);
    TeButton11->setEnabled(false);
    commands_.DeleteGenre(genre.toStdString());
    TeSComboBox1->removeItem(TeSComboBox1->findText(genre));
}

// A new station starts with the first genre, an empty URL and title, and bit rate 16. Add becomes
// the save button.
void TForm5::TeButton10Click() {
    if (TeSComboBox2->count() > 0) TeSComboBox2->setCurrentIndex(0);
    urlEdit->clear();
    titleEdit->clear();
    bitRateEdit->setValue(16);
    ShowEditor(TeButton7);
}

void TForm5::TeButton11Click() {
    int row = TeListBox1->currentRow();
    if (row < 0 || row >= static_cast<int>(ListStationIDs.size())) return;
    // editedId_ keeps the station's ID for Apply, which writes back to it.
    editedId_ = ListStationIDs[static_cast<std::size_t>(row)];
    if (window_.data.Catalogue().DataSetGoto(editedId_)) {
        StationRecord s = window_.data.Catalogue().CurrentStation();
        TeSComboBox2->setEditText(QString::fromStdString(s.Genre));
        urlEdit->setText(QString::fromStdString(s.URL));
        titleEdit->setText(QString::fromStdString(s.Title));
        bitRateEdit->setValue(s.BitRate);
    }
    ShowEditor(TeButton12);
}

// Fields are checked in screen order. The first empty one gets focus and nothing is saved. Text
// made only of spaces counts as filled.
bool TForm5::CheckAddModifyStationControls() {
    if (TeSComboBox2->currentText().isEmpty()) {
        TeSComboBox2->setFocus();
        return false;
    }
    if (urlEdit->text().isEmpty()) {
        urlEdit->setFocus();
        return false;
    }
    if (titleEdit->text().isEmpty()) {
        titleEdit->setFocus();
        return false;
    }
    return true;
}

void TForm5::TeButton7Click() {
    if (!CheckAddModifyStationControls()) return;
    StationRecord s;
    s.Genre = TeSComboBox2->currentText().toStdString();
    s.URL = urlEdit->text().toStdString();
    s.Title = titleEdit->text().toStdString();
    s.BitRate = static_cast<std::int16_t>(bitRateEdit->value());
    // The catalogue assigns the ID, which is used below to find the new row.
    const std::int32_t id = window_.data.Catalogue().AddStation(s);
    // The new station shows at once, chosen in its genre's list (a new genre in the tree too).
    window_.browse.LoadGenres();
    // FormCreate rebuilds the combos and returns to the list page. SelectGenre then picks the
    // station's genre without reloading it, so TeSComboBox1Change is called explicitly.
    FormCreate();
    SelectGenre(QString::fromStdString(s.Genre));
    TeSComboBox1Change();
    // If the new ID is not in the listed genre, the row selected by the reload stays selected.
    const auto at = std::find(ListStationIDs.begin(), ListStationIDs.end(), id);
    if (at != ListStationIDs.end()) TeListBox1->setCurrentRow(static_cast<int>(at - ListStationIDs.begin()));
    TeListBox1->setFocus();
}

void TForm5::TeButton12Click() {
    if (!CheckAddModifyStationControls()) return;
    // The record is rewritten in place under its own ID. If the station is gone, nothing is
    // written, but the views are still refreshed.
    if (window_.data.Catalogue().DataSetGoto(editedId_)) {
        StationRecord s;
        s.ID = editedId_;
        s.Genre = TeSComboBox2->currentText().toStdString();
        s.URL = urlEdit->text().toStdString();
        s.Title = titleEdit->text().toStdString();
        s.BitRate = static_cast<std::int16_t>(bitRateEdit->value());
        window_.data.Catalogue().Dataset().Edit();
        WriteStation(window_.data.Catalogue().Fields(), s);
        window_.data.Catalogue().Dataset().Post();
    }
    window_.browse.RelistCurrentNode();
    // The list reloads for the genre still chosen in the top combo, so a station moved to another
    // genre drops out of it. The old row index is clamped to the new list, and -1 becomes 0.
    int row = TeListBox1->currentRow();
    QString genre = TeSComboBox1->currentText();
    PopulateStationsMG(genre);
    SelectGenre(genre);
    if (TeListBox1->count() > 0) {
        TeListBox1->setCurrentRow(std::min(std::max(row, 0), TeListBox1->count() - 1));
    } else {
        TeButton9->setEnabled(false);
        TeButton11->setEnabled(false);
    }
    ShowList();
}

// Leaving the editor this way discards what was typed. The next Add or Edit refills the fields.
void TForm5::TeButton13Click() { ShowList(); }

}  // namespace wt::ui
