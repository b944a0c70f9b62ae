// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutBox.h"

#include "ButtonNames.h"
#include "CommandIcons.h"
#include "platform/Version.h"
#include "texts/UserTexts.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace wt::ui {

// Widgets are placed at fixed pixel positions in a 295 by 277 dialog and are owned by it as
// children.
TfAbout::TfAbout(QWidget* owner, const QUrl& siteUrl, std::function<void(const QUrl&)> opener)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      siteUrl_(siteUrl), opener_(std::move(opener)) {
    // Once closed, by Ok or the title bar, the dialog deletes itself, so a caller must not use the
    // pointer after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(texts::kAbout));
    setFixedSize(295, 277);

    auto* picture = new QLabel(this);
    picture->setGeometry(8, 8, 33, 33);
    picture->setPixmap(ProgramIcon().pixmap(33, 33));
    picture->setScaledContents(true);

    title_ = new QLabel(QString::fromStdString(texts::AboutTitle(kVersion)), this);
    QFont titleFont = title_->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(24);
    title_->setFont(titleFont);
    title_->move(55, 10);
    title_->adjustSize();

    auto* notice = new QLabel(
        QString::fromUtf8(texts::kCopyrightWarning),
        this);
    QFont bold = notice->font();
    bold.setBold(true);
    notice->setFont(bold);
    notice->setWordWrap(true);
    notice->setGeometry(7, 98, 280, 91);

    // A URL with a host shows just the host; one without a host shows in full.
    link_ = new QLabel(siteUrl_.host().isEmpty() ? siteUrl_.toString() : siteUrl_.host(), this);
    link_->setFont(bold);
    link_->setCursor(Qt::PointingHandCursor);
    link_->setForegroundRole(QPalette::Link);
    link_->move(171, 202);
    link_->adjustSize();
    // A long host would run past the right edge: a 140-pixel label at x 171 ends at 311, beyond
    // 291, so it moves to x 151, but never left of x 4.
    if (link_->x() + link_->width() > width() - 4)
        link_->move(std::max(4, width() - 4 - link_->width()), 202);
    // QLabel has no click signal, so the filter turns a left-button release on the link into
    // Label1Click.
    link_->installEventFilter(this);

    ok_ = new QPushButton(QString::fromUtf8(texts::kOk), this);
    ok_->setGeometry(8, 232, 75, 25);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &TfAbout::TeButton1Click);
    NameButtonsByCaption(this);

    // Without an owner, Qt chooses the position.
    if (owner) {
        QPoint centre = owner->geometry().center();
        move(centre.x() - width() / 2, centre.y() - height() / 2);
    }
}

void TfAbout::Label1Click() {
    // With no opener, a click on the link does nothing.
    if (opener_) opener_(siteUrl_);
}

void TfAbout::TeButton1Click() { close(); }

bool TfAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == link_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label1Click();
        // Returning true consumes the release, so the label sees no more of it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace wt::ui
