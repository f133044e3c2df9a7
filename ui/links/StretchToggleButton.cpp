#include "StretchToggleButton.h"

#include <QEvent>

namespace pelorin {

StretchToggleButton::StretchToggleButton(QWidget *parent)
    : QToolButton(parent) {
    setOn(false);
}

void StretchToggleButton::setOn(bool on) {
    m_on = on;
    setAutoRaise(on);
}

bool StretchToggleButton::event(QEvent *event) {
    const bool handled = QToolButton::event(event);
    // A tool bar makes every button it takes flat; the look must keep telling on from off.
    if (event->type() == QEvent::ParentChange)
        setAutoRaise(m_on);
    return handled;
}

} // namespace pelorin
