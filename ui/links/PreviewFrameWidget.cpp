#include "PreviewFrameWidget.h"

#include "PreviewImageWidget.h"

#include <QEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace pelorin {

PreviewFrameWidget::PreviewFrameWidget(QWidget *parent)
    : QWidget(parent)
    , m_image(new PreviewImageWidget(this)) {
    m_image->setObjectName(QStringLiteral("ImgVisio"));
    placeChildren();
}

void PreviewFrameWidget::addCoveringPanel(QWidget *panel) {
    m_coveringPanel = panel;
    panel->setParent(this);
    // The part of the frame in sight changes with the parent's size too.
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

void PreviewFrameWidget::moveEvent(QMoveEvent *) {
    placeChildren();
}

void PreviewFrameWidget::placeChildren() {
    m_image->setGeometry(rect().adjusted(BevelWidth, BevelWidth, -BevelWidth, -BevelWidth));
    if (!m_coveringPanel)
        return;
    QRect inSight = rect();
    if (const QWidget *parent = parentWidget())
        inSight &= parent->rect().translated(-pos());
    m_coveringPanel->setGeometry(inSight);
}

} // namespace pelorin
