#include "PreviewFrameWidget.h"

#include "PreviewImageWidget.h"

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
    placeChildren();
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
    if (m_coveringPanel)
        m_coveringPanel->setGeometry(rect());
}

} // namespace pelorin
