// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScanCancelButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QStatusBar>

namespace pelorin {

ScanCancelButton::ScanCancelButton(QStatusBar &statusBar)
    : m_statusBar(statusBar)
    , m_button(new QPushButton(Caption)) {
    m_button->setObjectName(QStringLiteral("ScanCancel"));
    m_button->setToolTip(QStringLiteral("Прервать загрузку фотографий (Esc)"));
    m_button->setFocusPolicy(Qt::NoFocus);
    connect(m_button, &QPushButton::clicked, this, &ScanCancelButton::requestCancel);
    m_statusBar.addPermanentWidget(m_button);
    m_button->hide();
    qApp->installEventFilter(this);
}

ScanCancelButton::~ScanCancelButton() {
    qApp->removeEventFilter(this);
    m_statusBar.removeWidget(m_button);
    delete m_button;
}

void ScanCancelButton::show() {
    m_button->show();
}

void ScanCancelButton::requestCancel() {
    // Asked once: Esc held down repeats.
    if (m_cancelled)
        return;
    m_cancelled = true;
    emit cancelRequested();
}

bool ScanCancelButton::eventFilter(QObject *watched, QEvent *event) {
    // Events of the system's windows pass: Qt hands them on to the widgets, where they
    // are sorted.
    if (!watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Taken by the focus widget, so that no shortcut starts a command.
        event->accept();
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            requestCancel();
        return true;
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return watched != m_button;
    default:
        return false;
    }
}

} // namespace pelorin
