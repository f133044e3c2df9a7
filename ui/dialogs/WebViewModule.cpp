// SPDX-License-Identifier: GPL-3.0-or-later
// The web engine's part of the preview, built as a module of its own that BrowserPanel
// loads at the first preview: the engine and the libraries it pulls in (Chromium, Qt Quick,
// Qt Network) cost a window that never previews a page a fifth of a second at start-up.

#include "PreviewRequestInterceptor.h"

#include <QOpenGLContext>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace QtWebEngineCore {
// The engine's own set-up: the graphics context it draws through, shared with the window
// system's. A program linked with the engine runs it before its application object is made;
// exported by the engine's library, though no public header declares it.
Q_DECL_IMPORT void initialize();
} // namespace QtWebEngineCore

// A view that keeps only the page it shows last in its history, so Back never leads to an
// older page; a page's script reads no local file (PreviewRequestInterceptor) and nothing
// on the network.
extern "C" Q_DECL_EXPORT QWidget *pelorinCreateWebView(QWidget *parent) {
    // The window starts without that context, which would load the system's OpenGL (Mesa's
    // software renderer and LLVM with it) at every start; the engine, loaded after the
    // application object, would crash at its first view without it. It is made now, once.
    if (!QOpenGLContext::globalShareContext())
        QtWebEngineCore::initialize();
    auto *view = new QWebEngineView(parent);
    view->page()->setUrlRequestInterceptor(new pelorin::PreviewRequestInterceptor(view));
    view->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    QObject::connect(view, &QWebEngineView::loadFinished, view,
                     [view] { view->history()->clear(); });
    return view;
}
