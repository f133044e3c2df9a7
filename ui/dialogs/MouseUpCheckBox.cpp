#include "MouseUpCheckBox.h"

namespace pelorin {

MouseUpCheckBox::MouseUpCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent) {}

void MouseUpCheckBox::mouseReleaseEvent(QMouseEvent *event) {
    QCheckBox::mouseReleaseEvent(event);
    emit mouseReleased();
}

} // namespace pelorin
