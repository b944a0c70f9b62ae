// SPDX-License-Identifier: GPL-3.0-or-later
#include "AddBlackList.h"

#include "ButtonNames.h"
#include "texts/UserTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace wt {

// edit_ is created in the initializer list, so TeEdit1 and showEvent always have a box to use.
TForm3::TForm3(QWidget* parent) : QDialog(parent), edit_(new QLineEdit(this)) {
    setWindowTitle(texts::kAddBlackListTitle);
    // Not deleted on close, because AskTitle builds the dialog on the stack and reads its text
    // after exec returns.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMinimumSize(323, 128);
    auto* layout = new QVBoxLayout(this);
    // The fixed width of the edit box and the fixed-size constraint together set the window's
    // size.
    layout->setSizeConstraint(QLayout::SetFixedSize);  // not sizeable; wide enough for its texts
    layout->addWidget(new QLabel(texts::kAddBlackListPrompt, this));
    edit_->setFixedWidth(265);
    layout->addWidget(edit_);
    auto* hint = new QLabel(texts::kAddBlackListExample, this);
    QFont italic = hint->font();
    italic.setItalic(true);
    hint->setFont(italic);
    layout->addWidget(hint);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(texts::kAdd, this);
    auto* cancel = new QPushButton(texts::kCancel, this);
    // As the default button, Add accepts the dialog when Enter is pressed.
    add->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);  // Esc rejects as well
    ui::NameButtonsByCaption(this);
}

void TForm3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus is set after the base class shows the window, so typing goes straight into the box
    // each time it opens.
    edit_->setFocus();
}

QString TForm3::AskTitle(QWidget* parent) {
    TForm3 dialog(parent);
    // Cancel, Esc or closing the window all give an empty string, and so does accepting an empty
    // box.
    return dialog.exec() == QDialog::Accepted ? dialog.TeEdit1()->text() : QString();
}

}  // namespace wt
