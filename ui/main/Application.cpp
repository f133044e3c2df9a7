// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include "Error.h"
#include "QtRussianTexts.h"

#include <QMessageBox>

namespace pelorin {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv) {
    QtRussianTexts::install();
}

bool Application::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const Error &error) {
        reportError(error.message());
    } catch (const std::exception &error) {
        reportError(QStringLiteral("Непредвиденная ошибка программы: %1")
                        .arg(QString::fromLocal8Bit(error.what())));
    }
    return false;
}

void Application::reportError(const QString &message) {
    QMessageBox::critical(activeWindow(), QStringLiteral("Pelorin"), message);
}

} // namespace pelorin
