// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

namespace pelorin {

// A text box whose text stays unselected when Tab brings the focus, the cursor at its end:
// a key pressed on the way through (a Space meant for the next check box) adds to the text
// instead of replacing it.
class TabSafeLineEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent *event) override;
};

} // namespace pelorin
