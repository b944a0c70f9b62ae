// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingOptionsDialog.h"

#include "engine/SongNamePattern.h"
#include "texts/UserTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStringList>
#include <QVBoxLayout>

namespace wt::ui {

namespace {
// The texts are UTF-8 byte strings.
QString Text(const char* text) { return QString::fromUtf8(text); }

// A field under its label, the label naming the field for assistive technology too.
template <typename Field>
Field* Labelled(QVBoxLayout* layout, const char* label, Field* field) {
    // The label has no parent until addWidget places it under the layout's widget; setBuddy lets
    // the label's shortcut move focus to the field.
    auto* caption = new QLabel(Text(label));
    caption->setBuddy(field);
    caption->setWordWrap(true);
    field->setAccessibleName(Text(label));
    layout->addWidget(caption);
    layout->addWidget(field);
    return field;
}

// The range is 0 to maximum, and setValue clamps, so a stored 45 with a maximum of 30 shows as 30.
QSpinBox* Seconds(int maximum, int value) {
    auto* box = new QSpinBox;
    box->setRange(0, maximum);
    box->setSuffix(Text(texts::kSecondsSuffix));
    box->setValue(value);
    return box;
}
}  // namespace

RecordingOptionsDialog::RecordingOptionsDialog(QWidget* parent, const SongRules& rules) : QDialog(parent) {
    setWindowTitle(Text(texts::kRecordingOptions));
    auto* layout = new QVBoxLayout(this);

    partial_ = Labelled(layout, texts::kPartialSongsLabel, new QComboBox);
    // The items must stay in the order of the PartialSongs values, because the index is cast to
    // and from the enum here and in Rules().
    partial_->addItems({Text(texts::kPartialKeepApart), Text(texts::kPartialKeepWithOthers), Text(texts::kDelete)});
    partial_->setCurrentIndex(static_cast<int>(rules.partial));

    repeated_ = Labelled(layout, texts::kRepeatedSongsLabel, new QComboBox);
    // As with partial_, the item order must follow RepeatedSongs.
    repeated_->addItems({Text(texts::kRepeatedKeepBoth), Text(texts::kRepeatedKeepLonger), Text(texts::kRepeatedSkip)});
    repeated_->setCurrentIndex(static_cast<int>(rules.repeated));

    minimum_ = Labelled(layout, texts::kMinimumLengthLabel, Seconds(SongRules::kMaxMinimumSeconds, rules.minimumSeconds));
    boundary_ = Labelled(layout, texts::kBoundaryLabel, Seconds(SongRules::kMaxBoundarySeconds, rules.boundarySeconds));

    stationTitles_ = new QCheckBox(Text(texts::kIgnoreStationTitles));
    stationTitles_->setChecked(rules.ignoreStationTitles);
    layout->addWidget(stationTitles_);

    ignored_ = Labelled(layout, texts::kIgnoredTitlesLabel, new QPlainTextEdit);
    // Tab moves to the next field instead of typing a tab into the list.
    ignored_->setTabChangesFocus(true);
    QStringList lines;
    for (const auto& pattern : rules.ignoredTitles) lines << QString::fromStdString(pattern);
    // There is one pattern per line, which is the form Rules() splits back.
    ignored_->setPlainText(lines.join(QLatin1Char('\n')));

    writeTags_ = new QCheckBox(Text(texts::kWriteTagsOption));
    writeTags_->setChecked(rules.writeTags);
    layout->addWidget(writeTags_);

    namePattern_ = Labelled(layout, texts::kNamePatternLabel, new QLineEdit(QString::fromStdString(rules.namePattern)));
    namePattern_->setMaxLength(static_cast<int>(kMaxNamePatternBytes));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Accepting or cancelling only closes the dialog with its result; Rules() reads the widgets
    // either way, so the caller must check the result first.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

SongRules RecordingOptionsDialog::Rules() const {
    // Any member of SongRules not set below keeps its default, not the value passed to the
    // constructor.
    SongRules rules;
    rules.partial = static_cast<PartialSongs>(partial_->currentIndex());
    rules.repeated = static_cast<RepeatedSongs>(repeated_->currentIndex());
    rules.minimumSeconds = minimum_->value();
    rules.boundarySeconds = boundary_->value();
    rules.ignoreStationTitles = stationTitles_->isChecked();
    // Blank and whitespace-only lines are dropped and the rest trimmed: "  News \n\n Ad" gives
    // "News" and "Ad".
    for (const QString& line : ignored_->toPlainText().split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty()) rules.ignoredTitles.push_back(line.trimmed().toStdString());
    rules.writeTags = writeTags_->isChecked();
    // Surrounding spaces are removed, so "  %a - %t " is stored as "%a - %t".
    rules.namePattern = namePattern_->text().trimmed().toStdString();
    return rules;
}

}  // namespace wt::ui
