// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Waits for the next modal dialog, acts on it once it shows and closes it if the action
// left it open, so that a test never hangs on a dialog.
class ModalDialogCloser : public QObject {
public:
    using Action = std::function<void(QWidget *dialog)>;

    explicit ModalDialogCloser(Action action = {});

    bool sawDialog() const { return m_sawDialog; }
    QString dialogName() const { return m_dialogName; }

private:
    void poll();

    Action m_action;
    QTimer m_timer;
    QPointer<QWidget> m_dialog;
    bool m_sawDialog = false;
    QString m_dialogName;
};
