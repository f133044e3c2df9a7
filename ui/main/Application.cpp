// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include "Error.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

namespace pelorin {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv) {
    installRussianTranslations();
}

void Application::installRussianTranslations() {
    // Dates, sizes and file types in Qt's dialogs follow the default locale.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QCoreApplication *app = QCoreApplication::instance();
    auto *translator = new QTranslator(app);
    // Without the translations installed Qt keeps its English texts; the program works on.
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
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
