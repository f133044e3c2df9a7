// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureWidget.h"

namespace pelorin {

PictureWidget::PictureWidget(QWidget *parent)
    : QWidget(parent) {}

void PictureWidget::setPicture(const QImage &picture) {
    m_picture = picture;
    update();
}

void PictureWidget::clearPicture() {
    m_picture = QImage();
    update();
}

} // namespace pelorin
