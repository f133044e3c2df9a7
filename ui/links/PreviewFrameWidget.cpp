// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewFrameWidget.h"

#include "LinkAreaShape.h"
#include "PreviewImageWidget.h"

#include <QEvent>
#include <QPainter>
#include <cmath>
#include <qdrawutil.h>

namespace pelorin {

namespace {

// Edges are mapped, not sizes: areas that touch in the photo touch on the screen too.
int scaled(int photoCoordinate, double scale) {
    return static_cast<int>(std::lround(photoCoordinate * scale));
}

} // namespace

PreviewFrameWidget::PreviewFrameWidget(QWidget *parent)
    : QWidget(parent)
    , m_image(new PreviewImageWidget(this)) {
    m_image->setObjectName(QStringLiteral("ImgVisio"));
    placeChildren();
}

void PreviewFrameWidget::setPictureSize(QSize size) {
    // A photo smaller than the bevels has no picture inside them.
    m_photoSize = size.expandedTo(QSize(0, 0)) + QSize(2 * BevelWidth, 2 * BevelWidth);
    resize(toScreen(QRect(QPoint(0, 0), m_photoSize)).size());
    emit photoSizeChanged(m_photoSize);
}

void PreviewFrameWidget::setScale(double scale) {
    m_scale = scale;
    m_image->setScale(scale);
    resize(toScreen(QRect(QPoint(0, 0), m_photoSize)).size());
    for (LinkAreaShape *shape : findChildren<LinkAreaShape *>(Qt::FindDirectChildrenOnly))
        shape->setGeometry(toScreen(shape->area()));
    m_image->update();
}

QRect PreviewFrameWidget::toScreen(const QRect &photoRect) const {
    const int left = scaled(photoRect.left(), m_scale);
    const int top = scaled(photoRect.top(), m_scale);
    return QRect(left, top, scaled(photoRect.left() + photoRect.width(), m_scale) - left,
                 scaled(photoRect.top() + photoRect.height(), m_scale) - top);
}

void PreviewFrameWidget::placeArea(LinkAreaShape *shape, const QRect &photoRect) {
    shape->setArea(photoRect);
    shape->setGeometry(toScreen(photoRect));
}

void PreviewFrameWidget::addCoveringPanel(QWidget *panel) {
    m_coveringPanel = panel;
    // A sibling in the pane: the page is shown in all the room there is, also when the
    // frame is small, or larger than the pane and scrolled.
    panel->setParent(parentWidget());
    if (parentWidget())
        parentWidget()->installEventFilter(this);
    placeChildren();
}

bool PreviewFrameWidget::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        placeChildren();
    return QWidget::eventFilter(watched, event);
}

void PreviewFrameWidget::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QPalette &colors = palette();
    qDrawShadePanel(&painter, rect(), colors, false, 1);
    qDrawShadePanel(&painter, rect().adjusted(1, 1, -1, -1), colors, true, 1);
}

void PreviewFrameWidget::resizeEvent(QResizeEvent *) {
    placeChildren();
}

void PreviewFrameWidget::placeChildren() {
    m_image->setGeometry(rect().adjusted(BevelWidth, BevelWidth, -BevelWidth, -BevelWidth));
    if (m_coveringPanel && parentWidget())
        m_coveringPanel->setGeometry(parentWidget()->rect());
}

} // namespace pelorin
