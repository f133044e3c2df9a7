// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Waits for the next modal dialog, acts on it once it shows and closes it if the action
// left it open, so that a test never hangs on a dialog.
class ModalDialogCloser : public QObject {
public:
    using Action = std::function<void(QWidget *dialog)>;

    explicit ModalDialogCloser(Action action = {})
        : m_action(std::move(action)) {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &ModalDialogCloser::poll);
        m_timer.start();
    }

    bool sawDialog() const { return m_sawDialog; }
    QString dialogName() const { return m_dialogName; }

private:
    void poll() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        m_timer.stop();
        m_dialog = modal;
        m_sawDialog = true;
        m_dialogName = modal->objectName();
        if (m_action)
            m_action(modal);
        if (auto *dialog = qobject_cast<QDialog *>(m_dialog.data()); dialog && dialog->isVisible())
            dialog->reject();
    }

    Action m_action;
    QTimer m_timer;
    QPointer<QWidget> m_dialog;
    bool m_sawDialog = false;
    QString m_dialogName;
};
