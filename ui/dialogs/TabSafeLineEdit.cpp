// SPDX-License-Identifier: GPL-3.0-or-later
#include "TabSafeLineEdit.h"

#include <QFocusEvent>

namespace pelorin {

void TabSafeLineEdit::focusInEvent(QFocusEvent *event) {
    QLineEdit::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        deselect();
        end(false);
    }
}

} // namespace pelorin
