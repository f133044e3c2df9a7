// SPDX-License-Identifier: GPL-3.0-or-later
// The web engine's part of the preview, built as a module of its own that BrowserPanel
// loads at the first preview: the engine and the libraries it pulls in (Chromium, Qt Quick,
// Qt Network) cost a window that never previews a page a fifth of a second at start-up.

#include <QWebEngineHistory>
#include <QWebEngineView>

// A view that keeps only the page it shows last in its history, so Back never leads to an
// older page.
extern "C" Q_DECL_EXPORT QWidget *pelorinCreateWebView(QWidget *parent) {
    auto *view = new QWebEngineView(parent);
    QObject::connect(view, &QWebEngineView::loadFinished, view,
                     [view] { view->history()->clear(); });
    return view;
}
