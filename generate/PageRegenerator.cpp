// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageRegenerator.h"

#include "FileError.h"
#include "FolderListing.h"
#include "FormatError.h"
#include "JpegDecoder.h"
#include "LinkAreaLayout.h"
#include "LinkIndexResolver.h"
#include "PageDataBlock.h"
#include "PageGenerator.h"
#include "PageNames.h"
#include "PageTextFile.h"
#include "PhotoTable.h"

#include <QDir>
#include <QFileInfo>
#include <QSize>
#include <optional>
#include <vector>

namespace pelorin {

PageRegenerator::Result
PageRegenerator::regenerate(const QString &folder, const QStringList &headTemplate,
                            const QStringList &tailTemplate, const QString &photoMask,
                            const QString &pageMask, const Listener &listener) {
    if (!QFileInfo(folder).isDir())
        throw FileError(QStringLiteral("Папка %1 не найдена").arg(folder));
    const QDir dir(folder);
    const QStringList photos = FolderListing::list(folder, photoMask);
    const QHash<QString, int> pagesByBaseName =
        pageCountsByBaseName(FolderListing::list(folder, pageMask));

    Result result;
    const auto fail = [&](const QString &fileName, const QString &message) {
        result.failures << Failure{fileName, message};
        if (listener.failed)
            listener.failed(result.failures.constLast());
    };
    for (const QString &name : FolderListing::unreadableNames(folder, photoMask))
        fail(name, QStringLiteral("фотография пропущена: её имя не в UTF-8, и программа не может "
                                  "открыть файл по такому имени; переименуйте её"));
    PhotoTable table;
    // Preview sizes of the photos whose pages are to be written; none for the others.
    std::vector<std::optional<QSize>> previewSizes(photos.size());
    for (int n = 0; n < photos.size(); ++n) {
        const QString &photo = photos.at(n);
        table.AddBlankRecord();
        table.at(n).PhotoFile = photo;
        QSize pixelSize;
        try {
            pixelSize = JpegDecoder::readSize(dir.filePath(photo));
        } catch (const Error &error) {
            // The photo block would stop here; a batch run reports it and goes on.
            fail(photo, error.message());
            continue;
        }
        // Every page entry with the photo's base name leads to the same page file, so one
        // read gives what reading it once per entry would.
        if (!pagesByBaseName.contains(pageBaseName(photo)))
            continue;
        // Read apart, so that a page not read whole brings no settings into the others.
        PhotoTable page;
        page.AddBlankRecord();
        page.at(0).PhotoFile = photo;
        page.settings() = table.settings();
        try {
            PageDataBlock::ReadPageData(folder, photo, 0, page);
        } catch (const FormatError &error) {
            // Without a whole block the page may be the user's own: it is not rewritten.
            fail(pageFileName(photo),
                 QStringLiteral("%1; страница оставлена как есть").arg(error.message()));
            continue;
        } catch (const Error &error) {
            // A page that cannot be read may hold work; the user must hear of it.
            fail(pageFileName(photo), error.message());
            continue;
        }
        table.at(n) = page.at(0);
        table.settings() = page.settings();
        previewSizes[n] = pagePictureSize(pixelSize);
    }

    // The stored photo indices follow the photos' names, as after a scan; every page is
    // generated with the settings of the last block read whole.
    LinkIndexResolver::repair(table);
    for (int n = 0; n < photos.size(); ++n) {
        if (!previewSizes[n])
            continue;
        const QSize preview = *previewSizes[n];
        const PhotoRecord &record = table.at(n);
        const QString page = pageFileName(record.PhotoFile);
        try {
            PageTextFile::writeLines(dir.filePath(page),
                                     PageGenerator::GeneratePage(headTemplate, tailTemplate, record,
                                                                 table.settings(), preview,
                                                                 recordLinkAreas(record, preview)));
            result.writtenPages << page;
            if (listener.pageWritten)
                listener.pageWritten(page);
        } catch (const Error &error) {
            fail(page, error.message());
        }
    }
    return result;
}

} // namespace pelorin
