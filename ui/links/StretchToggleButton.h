// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QToolButton>

namespace pelorin {

// A stretch button of the tool bar: a checked tool button while on, drawn pressed as users
// expect of a toggle. A click does not turn it over by itself: the window does, since a
// click with no current photo must leave it as it is.
class StretchToggleButton : public QToolButton {
    Q_OBJECT
public:
    explicit StretchToggleButton(QWidget *parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on) { setChecked(on); }

protected:
    void nextCheckState() override;
};

} // namespace pelorin
