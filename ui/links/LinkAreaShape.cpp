// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkAreaShape.h"

#include <QPainter>
#include <QPolygon>

namespace pelorin {

LinkAreaShape::LinkAreaShape(QWidget *parent)
    : QWidget(parent) {
    // Drags and drops aimed at the photo go through the areas to the preview image.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LinkAreaShape::setPenColor(const QColor &color) {
    m_penColor = color;
    update();
}

void LinkAreaShape::setInverted(bool inverted) {
    m_inverted = inverted;
    update();
}

void LinkAreaShape::paintEvent(QPaintEvent *) {
    const int right = width() - 1;
    const int bottom = height() - 1;
    if (right < 0 || bottom < 0)
        return;

    QPolygon dots;
    const auto addDot = [&dots](int x, int y) {
        if (isDot(x, y))
            dots << QPoint(x, y);
    };
    for (int x = 0; x <= right; ++x) {
        addDot(x, 0);
        if (bottom > 0)
            addDot(x, bottom);
    }
    for (int y = 1; y < bottom; ++y) {
        addDot(0, y);
        if (right > 0)
            addDot(right, y);
    }

    // The raster operations combine the pen colour (source) with the photo already painted
    // underneath (destination).
    QPainter painter(this);
    painter.setCompositionMode(m_inverted ? QPainter::RasterOp_NotSourceOrDestination
                                          : QPainter::RasterOp_SourceAndDestination);
    painter.setPen(m_penColor);
    painter.drawPoints(dots);
}

} // namespace pelorin
