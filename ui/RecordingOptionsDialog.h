// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Recording Options dialog: what rips keep of the songs they hear (partial songs, songs
// recorded before, short items, the gap search, titles that name no song), the songs' tags and
// the pattern their files are named by. Shown modally;
// Rules() holds what the user set once it is accepted.
#include "engine/SongRules.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace wt::ui {

class RecordingOptionsDialog : public QDialog {
public:
    RecordingOptionsDialog(QWidget* parent, const SongRules& rules);
    SongRules Rules() const;

private:
    QComboBox* partial_;
    QComboBox* repeated_;
    QSpinBox* minimum_;
    QSpinBox* boundary_;
    QCheckBox* stationTitles_;
    QPlainTextEdit* ignored_;
    QCheckBox* writeTags_;
    QLineEdit* namePattern_;
};

}  // namespace wt::ui
