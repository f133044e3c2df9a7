// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewImageWidget.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace pelorin {

PreviewImageWidget::PreviewImageWidget(QWidget *parent)
    : PictureWidget(parent) {}

void PreviewImageWidget::setScale(double scale) {
    m_scale = scale;
    update();
}

void PreviewImageWidget::paintEvent(QPaintEvent *event) {
    const QImage &photo = picture();
    if (photo.isNull())
        return;
    const QSize shown(static_cast<int>(std::lround(photo.width() * m_scale)),
                      static_cast<int>(std::lround(photo.height() * m_scale)));
    const QRect target(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2),
                       shown);
    QPainter painter(this);
    if (shown == photo.size()) {
        painter.drawImage(target.topLeft(), photo);
    } else if (m_scale < 1) {
        if (m_reducedKey != photo.cacheKey() || m_reduced.size() != shown) {
            m_reduced = QPixmap::fromImage(
                photo.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            m_reducedKey = photo.cacheKey();
        }
        painter.drawPixmap(target.topLeft(), m_reduced);
    } else {
        // Enlarged, the photo's pixels show as squares; only the part exposed is drawn.
        m_reduced = QPixmap();
        const QRect exposed = event->rect() & target;
        const QRectF source(QPointF(exposed.left() - target.left(), exposed.top() - target.top()) /
                                m_scale,
                            QSizeF(exposed.size()) / m_scale);
        painter.drawImage(QRectF(exposed), photo, source);
    }
}

} // namespace pelorin
