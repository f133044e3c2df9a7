// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageRegenerator.h"

#include "Error.h"
#include "FolderListing.h"
#include "JpegDecoder.h"
#include "PageGenerator.h"
#include "PageLinkChecker.h"
#include "PageNames.h"
#include "PageTextFile.h"
#include "ScanResult.h"
#include "TextFlag.h"
#include "WalkFolderReader.h"

#include <QDir>
#include <vector>

namespace pelorin {

PageRegenerator::Result
PageRegenerator::regenerate(const QString &folder, const QStringList &headTemplate,
                            const QStringList &tailTemplate, const QString &photoMask,
                            const QString &pageMask, const Listener &listener) {
    ScanResult scan;
    WalkFolderReader::read(folder, scan.table, photoMask, pageMask);
    const PhotoTable &table = scan.table;
    const QDir dir(folder);

    Result result;
    const auto fail = [&](const QString &fileName, const QString &message) {
        result.failures << Failure{fileName, message};
        if (listener.failed)
            listener.failed(result.failures.constLast());
    };
    for (const PhotoTable::PageFault &refusal : table.refusedSettings())
        fail(refusal.page, refusal.reason);
    for (const QString &name : FolderListing::unreadableNames(folder, photoMask))
        fail(name, QStringLiteral("фотография пропущена: её имя не в UTF-8, и программа не может "
                                  "открыть файл по такому имени; переименуйте её"));
    // Only the pages read whole are written: the others may be the user's own, or hold work
    // that the program cannot read.
    std::vector<int> rewritten;
    for (int n = 0; n < table.count(); ++n) {
        const PhotoRecord &record = table.at(n);
        scan.pixelSizes.emplace_back();
        try {
            scan.pixelSizes.back() = JpegDecoder::readSize(dir.filePath(record.PhotoFile));
        } catch (const Error &error) {
            // The window would show the photo as refused; a batch run reports it and goes on.
            fail(record.PhotoFile, error.message());
            continue;
        }
        if (!isOn(record.HasPage))
            continue;
        const auto fault = table.pageFaults().constFind(n);
        if (fault == table.pageFaults().constEnd())
            rewritten.push_back(n);
        else if (fault->unreadable)
            fail(fault->page, fault->reason);
        else
            fail(fault->page, QStringLiteral("%1; страница оставлена как есть").arg(fault->reason));
    }

    // Every page is generated with the settings the scan leaves, as the window would save it.
    for (const int n : rewritten) {
        const PhotoRecord &record = table.at(n);
        const QSize preview = scan.pictureSize(n);
        const QString page = pageFileName(record.PhotoFile);
        try {
            PageLinkChecker::check(folder, page, table);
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
