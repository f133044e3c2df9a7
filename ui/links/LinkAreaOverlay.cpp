// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkAreaOverlay.h"

#include "LinkAreaShape.h"
#include "PreviewFrameWidget.h"

namespace pelorin {

LinkAreaOverlay::LinkAreaOverlay(PreviewFrameWidget &frame)
    : QObject(&frame)
    , m_frame(frame) {
    for (int d = 0; d < DirectionCount; ++d) {
        auto *shape = new LinkAreaShape(&m_frame);
        shape->setObjectName(QStringLiteral("Shape%1").arg(d));
        // Where the window layout puts them, hidden until a photo shows its links.
        m_frame.placeArea(shape, QRect(9 + 48 * (d % 3), 8 + 40 * (d / 3), 40, 33));
        shape->hide();
        m_shapes[d] = shape;
    }
}

void LinkAreaOverlay::showAreas(const LinkAreas &areas) {
    hideAreas();
    for (int d = 0; d < DirectionCount; ++d) {
        const LinkAreaRect &area = areas[d];
        if (!area.Visible)
            continue;
        LinkAreaShape *shape = m_shapes[d];
        shape->show();
        shape->raise();
        m_frame.placeArea(shape, QRect(area.Left, area.Top, area.Width, area.Height));
    }
}

void LinkAreaOverlay::hideAreas() {
    for (LinkAreaShape *shape : m_shapes)
        shape->hide();
}

void LinkAreaOverlay::setInverted(bool inverted) {
    for (LinkAreaShape *shape : m_shapes)
        shape->setInverted(inverted);
}

void LinkAreaOverlay::setPenColor(const QColor &color) {
    for (LinkAreaShape *shape : m_shapes)
        shape->setPenColor(color);
}

} // namespace pelorin
