// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QWidget>

namespace pelorin::test {

// The stops Tab makes in window, from start on round to start again: the widgets of its
// focus chain that are shown, enabled, take the focus by Tab and lie in window itself (not
// in one of its dialogs), by object name ("?" for a widget without one).
inline QStringList tabStops(QWidget *window, QWidget *start) {
    QStringList stops;
    for (QWidget *widget = start->nextInFocusChain(); widget != start;
         widget = widget->nextInFocusChain()) {
        if (widget->window() == window && widget->isVisible() && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            stops << (widget->objectName().isEmpty() ? QStringLiteral("?") : widget->objectName());
    }
    return stops;
}

} // namespace pelorin::test
