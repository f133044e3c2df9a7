#pragma once

#include <QCheckBox>

namespace pelorin {

// A check box that reports the release of a mouse button over it, after its own handling,
// so that a handler sees the state the click left. Toggling from the keyboard reports
// nothing: the options of the settings dialog follow the mouse only.
class MouseUpCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit MouseUpCheckBox(const QString &text, QWidget *parent = nullptr);

signals:
    void mouseReleased();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace pelorin
