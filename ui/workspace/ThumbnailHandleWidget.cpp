// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThumbnailHandleWidget.h"

#include <QMouseEvent>

namespace pelorin {

ThumbnailHandleWidget::ThumbnailHandleWidget(int index, const QString &fileName, QWidget *parent)
    : QWidget(parent)
    , m_index(index) {
    setObjectName(QStringLiteral("I%1").arg(index));
    setToolTip(fileName);
}

void ThumbnailHandleWidget::mousePressEvent(QMouseEvent *event) {
    m_pressed = true;
    emit pressed(m_index, event->button());
}

void ThumbnailHandleWidget::mouseMoveEvent(QMouseEvent *event) {
    if (m_pressed && event->buttons() != Qt::NoButton) {
        m_pressed = false;
        emit dragStarted(m_index);
    }
}

void ThumbnailHandleWidget::mouseReleaseEvent(QMouseEvent *) {
    m_pressed = false;
}

void ThumbnailHandleWidget::mouseDoubleClickEvent(QMouseEvent *) {
    emit doubleClicked(m_index);
}

} // namespace pelorin
