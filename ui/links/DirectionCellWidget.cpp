#include "DirectionCellWidget.h"

#include <QPainter>

namespace pelorin {

DirectionCellWidget::DirectionCellWidget(QWidget *parent)
    : PictureWidget(parent) {}

void DirectionCellWidget::paintEvent(QPaintEvent *) {
    if (picture().isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), picture());
}

} // namespace pelorin
