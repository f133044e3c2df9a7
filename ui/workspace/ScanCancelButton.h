// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QPushButton;
class QStatusBar;

namespace pelorin {

// While a scan runs: a button "Отмена" in the status bar and the Esc key ask to cancel it. The
// window goes on repainting; every other key, click and shortcut is dropped, so that no
// command runs on the half-built photo block.
class ScanCancelButton : public QObject {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Отмена");

    explicit ScanCancelButton(QStatusBar &statusBar);
    ~ScanCancelButton() override;

    // The button shows once the scan has lasted long enough to show its progress.
    void show();
    bool cancelled() const { return m_cancelled; }
    QPushButton *button() const { return m_button; }

signals:
    void cancelRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStatusBar &m_statusBar;
    QPushButton *m_button;
    bool m_cancelled = false;

    void requestCancel();
};

} // namespace pelorin
