// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace pelorin {

// The preview of a saved page, as a visitor's browser shows it. The web engine is costly
// to load and to start, so its view is created on the first navigation, from a module
// loaded then, not with the window.
class BrowserPanel : public QWidget {
    Q_OBJECT
public:
    explicit BrowserPanel(QWidget *parent = nullptr);

    // Shows the local file at fullPath; a missing file gets the engine's own error page.
    // The page is kept out of the browsing history, so Back never leads to an older page.
    // When the web engine cannot be loaded, the panel says so instead.
    void navigate(const QString &fullPath);

    QString lastPath() const { return m_lastPath; }
    // The engine's view (a QWebEngineView); null until the first navigation, and when the
    // engine could not be loaded.
    QWidget *view() const { return m_view; }

private:
    void createView();

    QString m_lastPath;
    QWidget *m_view = nullptr;
    QLabel *m_failure = nullptr;
};

} // namespace pelorin
