// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalDialogCloser.h"

#include <QApplication>
#include <QDialog>

ModalDialogCloser::ModalDialogCloser(Action action)
    : m_action(std::move(action)) {
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalDialogCloser::poll);
    m_timer.start();
}

void ModalDialogCloser::poll() {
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
