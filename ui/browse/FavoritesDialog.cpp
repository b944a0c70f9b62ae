// SPDX-License-Identifier: GPL-3.0-or-later
#include "FavoritesDialog.h"

#include "ButtonNames.h"
#include "texts/UserTexts.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace wt::ui {

// Fixed pixel layout. Add is the default button, so Enter accepts.
TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setWindowTitle(texts::kFavoritesTitle);
    setFixedSize(299, 128);
    auto* label = new QLabel(texts::kChooseCategory, this);
    label->move(16, 16);
    combo_ = new QComboBox(this);
    // Editable so that a new group name can be typed. NoInsert keeps typed text out of the list,
    // so it reaches the caller only through currentText.
    combo_->setEditable(true);
    combo_->setCompleter(nullptr);  // no automatic completion while typing
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setGeometry(16, 40, 265, combo_->sizeHint().height());
    auto* add = new QPushButton(texts::kAdd, this);
    add->setGeometry(16, 88, 75, 25);
    add->setDefault(true);
    auto* cancel = new QPushButton(texts::kCancel, this);
    cancel->setGeometry(112, 88, 75, 25);
    connect(add, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    NameButtonsByCaption(this);
}

QString TForm2::ChooseCategory(const QStringList& names) {
    combo_->clear();
    combo_->addItems(names);
    // With no groups the edit text is emptied, so Add with nothing typed returns an empty text,
    // which the caller treats as no choice.
    if (!names.isEmpty()) combo_->setCurrentIndex(0);
    else combo_->setEditText(QString());
    // Cancel, Esc or closing the window all return an empty text.
    if (exec() != QDialog::Accepted) return QString();
    return combo_->currentText();
}

}  // namespace wt::ui
