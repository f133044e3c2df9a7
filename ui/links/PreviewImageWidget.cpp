#include "PreviewImageWidget.h"

#include <QPainter>

namespace pelorin {

PreviewImageWidget::PreviewImageWidget(QWidget *parent)
    : PictureWidget(parent) {}

void PreviewImageWidget::paintEvent(QPaintEvent *) {
    const QImage &photo = picture();
    if (photo.isNull())
        return;
    QPainter painter(this);
    painter.drawImage((width() - photo.width()) / 2, (height() - photo.height()) / 2, photo);
}

} // namespace pelorin
