// SPDX-License-Identifier: GPL-3.0-or-later
#include "PublishCommand.h"

#include "Error.h"
#include "SitePublisher.h"

#include <QTextStream>

namespace pelorin {

int PublishCommand::run(const QString &folder, const QString &outDir, const Options &options,
                        QTextStream &, QTextStream &err) {
    SitePublisher::Options publishing;
    publishing.startFile = options.startFile;
    publishing.keepCaptureDate = options.keepCaptureDate;
    publishing.keepPosition = options.keepPosition;
    publishing.replaceOthers = options.replaceOthers;
    SitePublisher::Summary summary;
    try {
        summary = SitePublisher::publish(folder, outDir, publishing, [&err](int done, int total) {
            // A line now and then: enough to see it move, not a screenful.
            if (done == total || done % 10 == 0)
                err << "pelorin: "
                    << QStringLiteral("обработано фотографий: %1 из %2").arg(done).arg(total)
                    << Qt::endl;
        });
    } catch (const Error &error) {
        err << "pelorin: " << error.message() << Qt::endl;
        return 2;
    }
    if (!summary.clashes.isEmpty()) {
        err << "pelorin: " << SitePublisher::clashMessage(outDir, summary.clashes)
            << QStringLiteral("; ничего не записано. Чтобы заменить их, добавьте ключ --force")
            << Qt::endl;
        return 2;
    }
    for (const QString &note : summary.notes)
        err << "pelorin: " << note << Qt::endl;
    for (const QString &page : summary.damagedPages)
        err << "pelorin: " << page << QStringLiteral(" — ссылки страницы опубликованы не все")
            << Qt::endl;
    for (const QString &failure : summary.failures)
        err << "pelorin: " << failure << QStringLiteral(" — фотография не опубликована")
            << Qt::endl;
    for (const QString &file : summary.unwritten)
        err << "pelorin: " << file << QStringLiteral(" — на сайте осталось прежнее") << Qt::endl;
    // Nothing published, or nothing of what had to be written: the site is as it was.
    if (summary.published == 0 || (summary.written.isEmpty() && !summary.unwritten.isEmpty())) {
        err << "pelorin: "
            << QStringLiteral("прогулка не опубликована в %1: %2; сайт остался прежним")
                   .arg(outDir, summary.published == 0
                                    ? QStringLiteral("ни одной фотографии опубликовать не удалось")
                                    : QStringLiteral("ни одного файла записать не удалось"))
            << Qt::endl;
        return 2;
    }
    err << "pelorin: "
        << QStringLiteral("прогулка опубликована в %1: фотографий %2, новых снимков для сети %3, "
                          "записано файлов %4, удалено %5")
               .arg(outDir, QString::number(summary.published),
                    QString::number(summary.picturesMade), QString::number(summary.written.size()),
                    QString::number(summary.removed.size()))
        << Qt::endl;
    return summary.failures.isEmpty() && summary.unwritten.isEmpty() &&
                   summary.damagedPages.isEmpty()
               ? 0
               : 1;
}

} // namespace pelorin
