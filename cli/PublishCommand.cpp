// SPDX-License-Identifier: GPL-3.0-or-later
#include "PublishCommand.h"

#include "CommandWalkReader.h"
#include "Error.h"
#include "PhotoTable.h"
#include "PublishedWalkChecker.h"
#include "SitePublisher.h"

#include <QTextStream>

namespace pelorin {

namespace {

void tellFindings(const PhotoTable &walk, const PublishedWalkChecker::Result &checked,
                  QTextStream &err) {
    for (const QString &line : PublishedWalkChecker::lines(walk, checked))
        err << "pelorin: " << line << Qt::endl;
    err << "pelorin: " << PublishedWalkChecker::reachText(checked) << Qt::endl;
}

} // namespace

int PublishCommand::run(const QString &folder, const QString &outDir, const Options &options,
                        QTextStream &, QTextStream &err) {
    if (options.strict) {
        // The walk as it would be published, checked before anything is written; the photos
        // that turn out unreadable while their pictures are made are told after.
        PhotoTable table;
        if (!CommandWalkReader::read(folder, table, err))
            return 2;
        const PublishedWalkChecker::Result checked =
            PublishedWalkChecker::check(table, table.indexOfPhoto(options.startFile));
        if (!checked.findings.empty()) {
            tellFindings(table, checked, err);
            err << "pelorin: "
                << QStringLiteral("прогулка не опубликована: с --strict публикуется только "
                                  "прогулка без находок")
                << Qt::endl;
            return 2;
        }
    }
    SitePublisher::Options publishing;
    publishing.startFile = options.startFile;
    publishing.keepCaptureDate = options.keepCaptureDate;
    publishing.keepPosition = options.keepPosition;
    publishing.title = options.title;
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
    err << "pelorin: " << SitePublisher::doneMessage(outDir, summary) << Qt::endl;
    // The site as a visitor walks it from its start page.
    const PublishedWalkChecker::Result checked =
        PublishedWalkChecker::check(summary.walk, summary.start);
    tellFindings(summary.walk, checked, err);
    return summary.failures.isEmpty() && summary.unwritten.isEmpty() &&
                   summary.damagedPages.isEmpty() && !checked.isBroken()
               ? 0
               : 1;
}

} // namespace pelorin
