// SPDX-License-Identifier: GPL-3.0-or-later
#include "BrowserPanel.h"

#include "ProgramModule.h"

#include <QCoreApplication>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace pelorin {

namespace {

const QString ModuleName = QStringLiteral("pelorin-webview.so");

// The web engine draws through a graphics context shared with the window system's, which
// exists only when asked for before the application object is made: asked for here, before
// main, as the engine's library does for a program linked with it.
void shareGraphicsContexts() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
Q_CONSTRUCTOR_FUNCTION(shareGraphicsContexts)

} // namespace

BrowserPanel::BrowserPanel(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("Panel7"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void BrowserPanel::createView() {
    using Create = QWidget *(*)(QWidget *);
    QString failure;
    const auto create = reinterpret_cast<Create>(
        ProgramModule(ModuleName).resolve("pelorinCreateWebView", failure));
    if (!create) {
        m_failure =
            new QLabel(QStringLiteral("Просмотр страниц недоступен: %1").arg(failure), this);
        m_failure->setWordWrap(true);
        m_failure->setAlignment(Qt::AlignCenter);
        layout()->addWidget(m_failure);
        return;
    }
    m_view = create(this);
    m_view->setObjectName(QStringLiteral("CppWebBrowser1"));
    layout()->addWidget(m_view);
}

void BrowserPanel::navigate(const QString &fullPath) {
    m_lastPath = fullPath;
    if (!m_view && !m_failure)
        createView();
    if (m_view)
        m_view->setProperty("url", QUrl::fromLocalFile(fullPath));
}

} // namespace pelorin
