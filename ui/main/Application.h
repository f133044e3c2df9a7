// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

namespace pelorin {

// The application's general error report: an error that escapes an event handler is
// shown in a message box and the program goes on with the next event.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Shows an error's text in a message box over the active window.
    static void reportError(const QString &message);
};

} // namespace pelorin
