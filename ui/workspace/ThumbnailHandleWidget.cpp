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
    emit pressed(m_index, event->button());
}

void ThumbnailHandleWidget::mouseDoubleClickEvent(QMouseEvent *) {
    emit doubleClicked(m_index);
}

} // namespace pelorin
