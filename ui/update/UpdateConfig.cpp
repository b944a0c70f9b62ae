// SPDX-License-Identifier: GPL-3.0-or-later
#include "UpdateConfig.h"

#include "AddBlackList.h"
#include "ButtonNames.h"
#include "settings/SettingNames.h"
#include "settings/zIniData.h"
#include "texts/UserTexts.h"
#include "update/BlackList.h"
#include "update/UpdateFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace wt {

namespace {

// Builds one combo entry per BitRateSteps value, its text the number itself, because
// LimitLowerToHigher compares the entries' texts as integers. The combo starts disabled, and
// FormCreate enables it only when its check box is ticked.
QComboBox* BitRateList(QWidget* parent) {
    auto* list = new QComboBox(parent);
    for (int rate : BitRateSteps) list->addItem(QString::number(rate));
    list->setFixedWidth(121);
    list->setEnabled(false);
    return list;
}


}  // namespace

// The widgets are built and laid out first, then FormCreate loads the stored values, and only then
// are the handlers connected. askTitle_ starts as TForm3::AskTitle and dialogs_ as the real
// message boxes; the setters in the header replace both.
TForm6::TForm6(QWidget* parent, TzIniData& settings, std::vector<std::string>& blackList)
    : QDialog(parent), settings_(settings), blackList_(blackList), askTitle_(TForm3::AskTitle), dialogs_(&ui::QtDialogs()) {
    setWindowTitle(texts::kUpdateConfiguration);
    setFixedSize(392, 433);  // not sizeable

    // The controls are public members owned by the dialog through their parent, so tests can reach
    // and press them directly.
    TeListBox2 = new QListWidget(this);
    chkHigher = new QCheckBox(texts::kHigherThan, this);
    cbHigher = BitRateList(this);
    chkLower = new QCheckBox(texts::kLowerThan, this);
    cbLower = BitRateList(this);
    bDone = new QPushButton(texts::kDone, this);
    bDone->setFixedSize(113, 25);
    TeCheckBox1 = new QCheckBox(texts::kAutoUpdate, this);
    TeButton1 = new QPushButton(texts::kAdd, this);
    TeButton3 = new QPushButton(texts::kRemove, this);
    TeButton1->setFixedSize(68, 25);
    TeButton3->setFixedSize(68, 25);

    auto* autoGroup = new QGroupBox(texts::kAutoUpdate, this);
    auto* autoLayout = new QVBoxLayout(autoGroup);
    auto* caption = new QLabel(texts::kBitRateFilter, autoGroup);
    caption->setWordWrap(true);
    autoLayout->addWidget(caption);
    for (QWidget* w : std::initializer_list<QWidget*>{chkHigher, cbHigher, chkLower, cbLower, bDone, TeCheckBox1})
        autoLayout->addWidget(w);
    auto* blackGroup = new QGroupBox(texts::kBlackList, this);
    auto* blackLayout = new QHBoxLayout(blackGroup);
    blackLayout->addWidget(TeButton1);
    blackLayout->addWidget(TeButton3);

    // The fixed column width leaves all spare width to the list, which gets stretch factor 1
    // below; the stretch inside the column pushes the blacklist group to the bottom.
    auto* column = new QWidget(this);
    column->setFixedWidth(178);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->addWidget(autoGroup);
    columnLayout->addStretch();
    columnLayout->addWidget(blackGroup);
    // Where updates come from: no server means no update checks at all.
    auto* serverGroup = new QGroupBox(texts::kUpdateServerGroup, this);
    auto* serverLayout = new QGridLayout(serverGroup);
    serverEdit = new QLineEdit(serverGroup);
    serverEdit->setPlaceholderText(texts::kUpdateServerHint);
    serverEdit->setAccessibleName(texts::kUpdateServerLabel);
    auto* serverLabel = new QLabel(texts::kUpdateServerLabel, serverGroup);
    // The buddy lets the label's shortcut move focus into the server field.
    serverLabel->setBuddy(serverEdit);
    versionLabel = new QLabel(serverGroup);
    resetVersion = new QPushButton(texts::kResetVersion, serverGroup);
    serverLayout->addWidget(serverLabel, 0, 0);
    serverLayout->addWidget(serverEdit, 0, 1, 1, 2);
    serverLayout->addWidget(versionLabel, 1, 0, 1, 2);
    serverLayout->addWidget(resetVersion, 1, 2);

    auto* top = new QHBoxLayout;
    top->addWidget(TeListBox2, 1);
    top->addWidget(column);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(serverGroup);

    FormCreate();

    // Attached only now, so that loading the stored values writes nothing. clicked and activated
    // come from the user only; the handlers' own changes to the controls do not re-enter them.
    connect(chkHigher, &QCheckBox::clicked, this, &TForm6::chkHigherClick);
    connect(chkLower, &QCheckBox::clicked, this, &TForm6::chkLowerClick);
    connect(cbHigher, &QComboBox::activated, this, &TForm6::cbHigherChange);
    connect(cbLower, &QComboBox::activated, this, &TForm6::cbLowerChange);
    connect(TeCheckBox1, &QCheckBox::clicked, this, &TForm6::TeCheckBox1Click);
    connect(TeButton1, &QPushButton::clicked, this, &TForm6::TeButton1Click);
    connect(TeButton3, &QPushButton::clicked, this, &TForm6::TeButton3Click);
    connect(bDone, &QPushButton::clicked, this, &TForm6::bDoneClick);
    // editingFinished fires on Enter or on focus loss; ServerChanged then writes only when the
    // trimmed text differs from the stored one.
    connect(serverEdit, &QLineEdit::editingFinished, this, &TForm6::ServerChanged);
    connect(resetVersion, &QPushButton::clicked, this, &TForm6::ResetVersionClick);
    bDone->setDefault(true);
    ui::NameButtonsByCaption(this);
}

void TForm6::FormCreate() {
    // The rows are filled in blackList_ order. Add appends to both the rows and the vector, so
    // they stay parallel.
    for (const std::string& entry : blackList_) TeListBox2->addItem(QString::fromStdString(entry));
    chkHigher->setChecked(settings_.ReadBool(setting::kHigherEnabled, false));
    chkLower->setChecked(settings_.ReadBool(setting::kLowerEnabled, false));
    // Each combo's enabled state must follow its check box, just as the click handlers keep it
    // afterwards.
    cbHigher->setEnabled(chkHigher->isChecked());
    cbLower->setEnabled(chkLower->isChecked());
    // A stored position outside the list (never written by this dialog) shows the nearest end.
    cbHigher->setCurrentIndex(std::clamp(settings_.ReadInteger(setting::kHigherIndex, 0), 0, 9));
    cbLower->setCurrentIndex(std::clamp(settings_.ReadInteger(setting::kLowerIndex, 0), 0, 9));
    TeCheckBox1->setChecked(settings_.ReadBool(setting::kAutoUpdate, false));
    // A missing setting reads as empty, so the field shows its placeholder hint.
    serverEdit->setText(QString::fromStdString(settings_.ReadString(setting::kUpdateServer, "")));
    ShowVersion();
}

void TForm6::ShowVersion() {
    // "1" is both the default when nothing is stored and the value ResetVersionClick writes, so a
    // reset shows the same text as a fresh install.
    const std::string version = settings_.ReadString(setting::kDatabaseVersion, "1");
    versionLabel->setText(QString::fromStdString(texts::CatalogueVersion(version)));
}

void TForm6::ServerChanged() {
    // Surrounding blanks are dropped before comparing, e.g. " host " is stored as "host".
    const std::string server = serverEdit->text().trimmed().toStdString();
    // Leaving the field without changing anything writes nothing.
    if (server == settings_.ReadString(setting::kUpdateServer, "")) return;
    settings_.WriteString(setting::kUpdateServer, server);  // empty removes the setting
}

// A version the server once announced (even a bogus 999) would hide every later update;
// starting again from 1 offers the server's catalogue once more.
void TForm6::ResetVersionClick() {
    settings_.WriteString(setting::kDatabaseVersion, "1");
    ShowVersion();
}

// Each handler writes its setting at once, so closing the dialog has nothing left to save.
void TForm6::chkHigherClick() {
    cbHigher->setEnabled(chkHigher->isChecked());
    settings_.WriteBool(setting::kHigherEnabled, chkHigher->isChecked());
}

void TForm6::chkLowerClick() {
    cbLower->setEnabled(chkLower->isChecked());
    settings_.WriteBool(setting::kLowerEnabled, chkLower->isChecked());
}

// An upper bound below the lower one is dropped: the lower list goes back to 16, switched off.
// Both lists are compared whether or not their bounds are on; equal values pass.
void TForm6::LimitLowerToHigher() {
    // Example: "higher than" shows 128 and "lower than" shows 64; 64 < 128, so the lower list goes
    // back to its first entry and is unticked, and chkLowerClick disables it and stores the
    // unticked state. With both at 128 nothing changes.
    if (cbLower->currentText().toInt() < cbHigher->currentText().toInt()) {
        cbLower->setCurrentIndex(0);
        chkLower->setChecked(false);
        chkLowerClick();
    }
}

void TForm6::cbHigherChange() {
    // The check runs first, so when the lower list changes, the index written below is the one
    // after any reset.
    LimitLowerToHigher();
    settings_.WriteInteger(setting::kHigherIndex, cbHigher->currentIndex());
}

void TForm6::cbLowerChange() {
    LimitLowerToHigher();
    settings_.WriteInteger(setting::kLowerIndex, cbLower->currentIndex());
}

void TForm6::TeCheckBox1Click() { settings_.WriteBool(setting::kAutoUpdate, TeCheckBox1->isChecked()); }

void TForm6::WriteBlackList() { StoreBlackList(settings_, blackList_); }

void TForm6::TeButton1Click() {
    // Without an asker the title is empty, and an empty answer adds nothing.
    const QString title = askTitle_ ? askTitle_(this) : QString();
    if (title.isEmpty()) return;
    const std::string text = title.toStdString();
    if (IsInBlackList(blackList_, text)) return;  // already covered: dropped without a word
    // QString::length counts UTF-16 units. A title of 1 to 4 units such as "Jazz" gets the error
    // box; "Jazzy" is added and the whole list is stored.
    if (title.length() > 4) {
        blackList_.push_back(text);
        TeListBox2->addItem(title);
        WriteBlackList();
    } else {
        dialogs_->ShowMessage(this, ui::MessageKind::Error, QString::fromUtf8(texts::kInvalidStation));
    }
}

void TForm6::TeButton3Click() {
    // A current item can exist without being selected; Remove needs both.
    QListWidgetItem* row = TeListBox2->currentItem();
    if (!row || !row->isSelected()) return;
    const QString text = row->text();
    // The row is matched to an entry without regard to case, so the row "Rock FM" removes a stored
    // "rock fm". Only the first match goes; if none matches, the row is still removed and the list
    // is stored.
    auto entry = std::find_if(blackList_.begin(), blackList_.end(), [&](const std::string& e) {
        return QString::fromStdString(e).compare(text, Qt::CaseInsensitive) == 0;
    });
    if (entry != blackList_.end()) blackList_.erase(entry);
    // takeItem hands the item to the caller, so it has to be deleted here.
    delete TeListBox2->takeItem(TeListBox2->row(row));
    WriteBlackList();
}

// close() on a dialog run with exec() ends exec().
void TForm6::bDoneClick() { close(); }

}  // namespace wt
