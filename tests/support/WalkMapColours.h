// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WalkMapWidget.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

namespace pelorin::test {

// The colour at the centre of photo's picture on map, the map drawn at zoom.
inline QColor colourOnMap(const WalkMapWidget &map, int photo, double zoom = 1) {
    const QPointF centre = map.photoCentre(photo);
    const QRectF around(centre - QPointF(20, 20), QSizeF(40, 40));
    QImage drawn((around.size() * zoom).toSize(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    map.scene()->render(&painter, QRectF(drawn.rect()), around);
    painter.end();
    return drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
}

} // namespace pelorin::test
