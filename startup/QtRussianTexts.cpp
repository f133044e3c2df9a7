// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtRussianTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace pelorin {

void QtRussianTexts::install() {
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

} // namespace pelorin
