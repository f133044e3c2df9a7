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
    publishing.title = options.title;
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
    for (const QString &failure : summary.failures)
        err << "pelorin: " << failure << QStringLiteral(" — фотография не опубликована")
            << Qt::endl;
    err << "pelorin: "
        << QStringLiteral("прогулка опубликована в %1: фотографий %2, новых снимков для сети %3, "
                          "записано файлов %4, удалено %5")
               .arg(outDir, QString::number(summary.photos - summary.failures.size()),
                    QString::number(summary.picturesMade), QString::number(summary.written.size()),
                    QString::number(summary.removed.size()))
        << Qt::endl;
    return summary.failures.isEmpty() ? 0 : 1;
}

} // namespace pelorin
