// SPDX-License-Identifier: GPL-3.0-or-later
#include "StretchToggleButton.h"

namespace pelorin {

StretchToggleButton::StretchToggleButton(QWidget *parent)
    : QToolButton(parent) {
    setCheckable(true);
}

void StretchToggleButton::nextCheckState() {
    // The click handler of the window sets the state.
}

} // namespace pelorin
