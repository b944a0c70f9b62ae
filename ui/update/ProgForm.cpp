// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgForm.h"

#include "zProgress.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QRegion>
#include <QScreen>

namespace wt {

namespace {

// Copies the channels into the plain Rgb that the gradient code works on.
Rgb ToRgb(const QColor& c) { return {c.red(), c.green(), c.blue()}; }

QPainterPath Outline(const QRect& r) {
    QPainterPath path;
    // The rectangle is inset by half a pixel so that the 1-pixel antialiased outline stays inside
    // the widget.
    path.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), kCornerSize, kCornerSize);
    return path;
}

// Gives the widget's area as a box in screen coordinates; null gives nullopt, so PlaceProgress
// falls through to the next choice.
std::optional<Box> ClientBox(const QWidget* w) {
    if (!w) return std::nullopt;
    const QPoint topLeft = w->mapToGlobal(QPoint(0, 0));
    return Box{topLeft.x(), topLeft.y(), w->width(), w->height()};
}

}  // namespace

// Having no parent makes this a top-level window: a frameless tool window that stays on top and
// does not accept focus.
TProgForm::TProgForm(TzProgress& component)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      component_(component),
      mainBar_(new QProgressBar(this)),
      topBar_(new QProgressBar(this)) {
    // Without this, showing the window would activate it and take focus from the user's window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    for (QProgressBar* bar : {mainBar_, topBar_}) {
        bar->setTextVisible(false);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setMinimum(0);
        bar->setValue(0);
    }
}

void TProgForm::SetTexts(const QString& title, const QString& prompt) {
    title_ = title;
    prompt_ = prompt;
    update();
}

void TProgForm::SetIcon(const QPixmap& icon) {
    icon_ = icon;
    setWindowIcon(QIcon(icon));  // for the desktop's task switcher
    update();
}

// Sizes come from title_ and prompt_, so SetTexts must be called before this. The title is
// measured in bold, the same font paintEvent uses for it.
void TProgForm::Arrange(QWidget* owner) {
    QFont bold = component_.Font();
    bold.setBold(true);
    const QFontMetrics titleMetrics(bold);
    const QFontMetrics promptMetrics(component_.Font());
    geometry_ = LayoutProgress(titleMetrics.horizontalAdvance(title_), titleMetrics.height(),
                               promptMetrics.horizontalAdvance(prompt_), promptMetrics.height(),
                               component_.ProgressBarCount());
    // Bars are placed by the computed geometry; with one bar the top bar is hidden and shares the
    // main bar's position.
    setFixedSize(geometry_.width, geometry_.clientHeight);
    mainBar_->setGeometry(kBarLeft, geometry_.mainBarTop, kBarWidth, kBarHeight);
    topBar_->setGeometry(kBarLeft, geometry_.topBarTop, kBarWidth, kBarHeight);
    topBar_->setVisible(geometry_.topBarVisible);
    mainBar_->setVisible(true);

    QWidget* active = QApplication::activeWindow();
    // The progress window itself is never the window it is placed over.
    if (active == this) active = nullptr;
    // The owner's top-level window is used only while the owner is visible.
    const QWidget* visibleOwner = owner && owner->isVisible() ? owner->window() : nullptr;
    QScreen* screen = QApplication::primaryScreen();
    // With no primary screen, a 1024 by 768 area at the origin is assumed.
    const QRect s = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const Point p = PlaceProgress(geometry_.width, ClientBox(active), ClientBox(visibleOwner),
                                  Box{s.x(), s.y(), s.width(), s.height()});
    move(p.x, p.y);
    // rect() already has the fixed size set above. The mask cuts the window to the rounded
    // outline, so its corners are see-through.
    setMask(QRegion(Outline(rect()).toFillPolygon().toPolygon()));
}

void TProgForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const TBackMode mode = component_.BackMode();
    const QRect r = rect();
    // bmWallPaper with no pixmap falls back to the plain colour. Gradient bands run along the
    // height for the horizontal modes and along the width otherwise.
    switch (mode) {
        case TBackMode::bmDefault:
            painter.fillRect(r, component_.Color());
            break;
        case TBackMode::bmWallPaper:
            if (component_.WallPaper().isNull())
                painter.fillRect(r, component_.Color());
            else
                painter.drawTiledPixmap(r, component_.WallPaper());
            break;
        default: {
            const bool horizontal = BandsAreHorizontal(mode);
            const int size = horizontal ? r.height() : r.width();
            for (const Band& band : GradientBands(mode, ToRgb(component_.StartColor()), ToRgb(component_.EndColor()), size)) {
                const QColor c(band.colour.r, band.colour.g, band.colour.b);
                if (horizontal)
                    painter.fillRect(QRect(0, band.from, r.width(), band.to - band.from), c);
                else
                    painter.fillRect(QRect(band.from, 0, band.to - band.from, r.height()), c);
            }
        }
    }
    // Antialiasing is on only for the outline and is turned off again before the icon and texts
    // are drawn.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawPath(Outline(r));
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!icon_.isNull()) painter.drawPixmap(kIconLeft, kIconTop, icon_);

    QFont bold = component_.Font();
    bold.setBold(true);
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.setFont(bold);
    const QFontMetrics titleMetrics(bold);
    // drawText takes a baseline, so the font's ascent is added to the top of each line.
    painter.drawText(kBarLeft, kTitleTop + titleMetrics.ascent(), title_);
    painter.setFont(component_.Font());
    painter.drawText(kBarLeft, geometry_.promptTop + QFontMetrics(component_.Font()).ascent(), prompt_);
}

void TProgForm::changeEvent(QEvent* event) {
    // When another window takes activation, stay on top without taking it back.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, component_.Color());
        setPalette(pal);
        raise();
    }
    // The base class still receives every change event.
    QWidget::changeEvent(event);
}

}  // namespace wt
