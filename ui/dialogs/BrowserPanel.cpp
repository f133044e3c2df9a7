// SPDX-License-Identifier: GPL-3.0-or-later
#include "BrowserPanel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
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

QStringList BrowserPanel::moduleCandidates() {
    const QString chosen = qEnvironmentVariable("PELORIN_WEBVIEW_MODULE");
    if (!chosen.isEmpty())
        return {chosen};
    return {QDir(QCoreApplication::applicationDirPath()).filePath(ModuleName),
            QStringLiteral(PELORIN_MODULE_DIR "/") + ModuleName};
}

void BrowserPanel::createView() {
    using Create = QWidget *(*)(QWidget *);
    QString reasons;
    for (const QString &candidate : moduleCandidates()) {
        if (!QFileInfo::exists(candidate))
            continue;
        QLibrary module(candidate);
        // The engine stays loaded until the program ends.
        module.setLoadHints(QLibrary::PreventUnloadHint);
        if (const auto create = reinterpret_cast<Create>(module.resolve("pelorinCreateWebView"))) {
            m_view = create(this);
            break;
        }
        reasons = module.errorString();
    }
    if (!m_view) {
        m_failure = new QLabel(this);
        m_failure->setWordWrap(true);
        m_failure->setAlignment(Qt::AlignCenter);
        m_failure->setText(
            reasons.isEmpty()
                ? QStringLiteral("Просмотр страниц недоступен: не найден модуль %1 (%2)")
                      .arg(ModuleName, moduleCandidates().join(QStringLiteral(", ")))
                : QStringLiteral("Просмотр страниц недоступен: модуль %1 не загружен: %2")
                      .arg(ModuleName, reasons));
        layout()->addWidget(m_failure);
        return;
    }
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
