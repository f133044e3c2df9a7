// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoScanner.h"

#include "AtomicFileWriter.h"
#include "FileError.h"
#include "FormatError.h"
#include "LinkIndexResolver.h"
#include "OrphanPageFinder.h"
#include "PageDataBlock.h"
#include "PageNames.h"
#include "TextFlag.h"

#include <QDir>

namespace pelorin {

namespace {

// Thrown through the decoder, which then stops its workers.
struct ScanCancelled {};

} // namespace

bool PhotoScanner::scan(const QString &folder, const QStringList &photoFiles,
                        const QStringList &pageFiles, PhotoTable &table,
                        const PhotoReady &photoReady,
                        const ThumbnailBatchDecoder::Progress &progress,
                        const PhotoRefused &photoRefused,
                        const ThumbnailBatchDecoder::Decode &decode, const Cancelled &cancelled) {
    table.ClearWorkspace();
    // Temporary files of a save that was cut short (the program killed, a file size limit)
    // would stay in the folder for good.
    AtomicFileWriter::removeLeftovers(folder);
    // Counting pages by base name keeps the pairing linear in large folders and still
    // reads a page once for every entry that matches.
    const QHash<QString, int> pagesByBaseName = pageCountsByBaseName(pageFiles);

    const QDir dir(folder);
    QStringList paths;
    paths.reserve(photoFiles.size());
    for (const QString &photo : photoFiles)
        paths << dir.filePath(photo);

    // Every photo keeps its place in the table, decoded or not, so that photo indices
    // stay those of the photo file list and a refused photo's page data is not lost.
    const auto addRecord = [&](int index) {
        table.AddBlankRecord();
        const QString &photo = photoFiles.at(index);
        table.at(index).PhotoFile = photo;
        pairWithPages(folder, index, pagesByBaseName.value(pageBaseName(photo)), table);
    };
    QStringList refusals;
    ThumbnailBatchDecoder decoder(paths);
    if (decode)
        decoder.setDecode(decode);
    const auto stopWhenCancelled = [&] {
        if (cancelled && cancelled())
            throw ScanCancelled();
    };
    // Without a way to cancel, no progress callback: the decoder then waits without waking.
    ThumbnailBatchDecoder::Progress progressOrCancel = progress;
    if (cancelled)
        progressOrCancel = [&](int done, int total) {
            // Once every photo is handed over there is nothing left to stop.
            if (done < total)
                stopWhenCancelled();
            if (progress)
                progress(done, total);
        };
    bool whole = true;
    try {
        decoder.run(
            [&](int index, DecodedPhoto &&thumbnail) {
                stopWhenCancelled();
                addRecord(index);
                photoReady(index, std::move(thumbnail));
            },
            progressOrCancel,
            [&](int index, const FileError &error) {
                stopWhenCancelled();
                addRecord(index);
                refusals << error.message();
                if (photoRefused)
                    photoRefused(index, error);
            });
    } catch (const ScanCancelled &) {
        whole = false;
        for (int index = table.count(); index < photoFiles.size(); ++index)
            addRecord(index);
    }
    LinkIndexResolver::repair(table);
    table.setOrphanPages(OrphanPageFinder::find(folder, photoFiles, pageFiles));
    if (!refusals.isEmpty())
        throw FileError(QStringLiteral("Не открыто фотографий: %1 из %2, остальные загружены.\n%3")
                            .arg(refusals.size())
                            .arg(photoFiles.size())
                            .arg(refusals.join(QLatin1Char('\n'))));
    return whole;
}

void PhotoScanner::pairWithPages(const QString &folder, int index, int pages, PhotoTable &table) {
    if (pages > 0)
        table.at(index).HasPage = flagText(true);
    const QString photo = table.at(index).PhotoFile;
    for (int i = 0; i < pages; ++i) {
        // A page without readable data keeps what was read before the fault; the fault is
        // kept too, as the record then does not show the page's links.
        try {
            PageDataBlock::ReadPageData(folder, photo, index, table);
        } catch (const FormatError &error) {
            table.setPageFault(index, {pageFileName(photo), error.message(), false});
        } catch (const Error &error) {
            table.setPageFault(index, {pageFileName(photo), error.message(), true});
        }
    }
}

} // namespace pelorin
