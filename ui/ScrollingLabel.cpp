// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScrollingLabel.h"

#include <QPaintEvent>
#include <QPainter>

namespace wt::ui {

// The text is laid out again only when the pixmap is empty or when the label's text or size
// differs from what was last drawn. Every other repaint reuses the pixmap.
void ScrollingLabel::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    if (cache_.isNull() || cachedText_ != text() || cachedSize_ != size()) {
        cache_ = QPixmap(size() * ratio);
        cache_.setDevicePixelRatio(ratio);
        cache_.fill(Qt::transparent);
        QPainter painter(&cache_);
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(rect(), static_cast<int>(alignment()), text());
        cachedText_ = text();
        cachedSize_ = size();
    }
    QPainter painter(this);
    // Only the damaged rectangle is copied. Its source is scaled by the ratio because the pixmap
    // holds device pixels, so a 10×5 area at ratio 2 reads 20×10 pixels.
    painter.drawPixmap(event->rect(), cache_, QRectF(QPointF(event->rect().topLeft()) * ratio,
                                                     QSizeF(event->rect().size()) * ratio));
}

}  // namespace wt::ui
