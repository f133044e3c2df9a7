// SPDX-License-Identifier: GPL-3.0-or-later
#include "BrowserPanel.h"

#include "ProgramModule.h"

#include <QLabel>
#include <QScopeGuard>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdio>

namespace pelorin {

namespace {

const QString ModuleName = QStringLiteral("pelorin-webview.so");

QtMessageHandler passedOn = nullptr;

// The engine, loaded after the application object, warns that it was loaded from a plugin and
// that the context it draws through was asked for late: the window starts without that
// context by design, and the module makes it at the first preview (WebViewModule.cpp). Every
// other message goes on as before.
void quietLateStart(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtWarningMsg &&
        (message.startsWith(QLatin1String("Qt WebEngine seems to be initialized from a plugin")) ||
         message.startsWith(QLatin1String("Attribute Qt::AA_ShareOpenGLContexts must be set"))))
        return;
    if (passedOn)
        passedOn(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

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
    passedOn = qInstallMessageHandler(quietLateStart);
    const auto restore = qScopeGuard([] { qInstallMessageHandler(passedOn); });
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
