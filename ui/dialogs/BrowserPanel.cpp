// SPDX-License-Identifier: GPL-3.0-or-later
#include "BrowserPanel.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>

namespace pelorin {

BrowserPanel::BrowserPanel(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("Panel7"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void BrowserPanel::navigate(const QString &fullPath) {
    m_lastPath = fullPath;
    if (!m_view) {
        m_view = new QWebEngineView(this);
        m_view->setObjectName(QStringLiteral("CppWebBrowser1"));
        layout()->addWidget(m_view);
        // Whatever was shown before the page that just loaded leaves the history.
        connect(m_view, &QWebEngineView::loadFinished, m_view,
                [view = m_view] { view->history()->clear(); });
    }
    m_view->load(QUrl::fromLocalFile(fullPath));
}

} // namespace pelorin
