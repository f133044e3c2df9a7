// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

class QWebEngineView;

namespace pelorin {

// The preview of a saved page, as a visitor's browser shows it. The web engine is costly
// to start, so its view is created on the first navigation, not with the window.
class BrowserPanel : public QWidget {
    Q_OBJECT
public:
    explicit BrowserPanel(QWidget *parent = nullptr);

    // Shows the local file at fullPath; a missing file gets the engine's own error page.
    // The page is kept out of the browsing history, so Back never leads to an older page.
    void navigate(const QString &fullPath);

    QString lastPath() const { return m_lastPath; }
    // Null until the first navigation.
    QWebEngineView *view() const { return m_view; }

private:
    QString m_lastPath;
    QWebEngineView *m_view = nullptr;
};

} // namespace pelorin
