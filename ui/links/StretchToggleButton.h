#pragma once

#include <QToolButton>

namespace pelorin {

// A stretch button of the tool bar. Its on-state is drawn flat and its off-state as an
// ordinary raised button; it does not latch down. The window turns it over on a click,
// since a click with no current photo must leave it as it is.
class StretchToggleButton : public QToolButton {
    Q_OBJECT
public:
    explicit StretchToggleButton(QWidget *parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);

protected:
    bool event(QEvent *event) override;

private:
    bool m_on = false;
};

} // namespace pelorin
