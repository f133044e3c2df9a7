// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoScanner.h"

#include "AtomicFileWriter.h"
#include "FileError.h"
#include "WalkFolderReader.h"

#include <QDir>

namespace pelorin {

namespace {
// Thrown through the decoder to stop its workers when the scan is cancelled.
struct ScanCancelled {};
} // namespace

ScanResult PhotoScanner::scan(const QString &folder, const QStringList &photoFiles,
                              const QStringList &pageFiles, const WindowSettings &settings,
                              const PhotoReady &photoReady,
                              const ThumbnailBatchDecoder::Progress &progress,
                              const PhotoRefused &photoRefused,
                              const ThumbnailBatchDecoder::Decode &decode,
                              const Cancelled &cancelled) {
    ScanResult result;
    result.table.settings() = settings;
    WalkFolderReader reader(folder, photoFiles, pageFiles, result.table);
    // Temporary files of a save that was cut short (the program killed, a file size limit)
    // would stay in the folder for good.
    AtomicFileWriter::removeLeftovers(folder);

    const QDir dir(folder);
    QStringList paths;
    paths.reserve(photoFiles.size());
    for (const QString &photo : photoFiles)
        paths << dir.filePath(photo);

    // Every photo keeps its place in the table, decoded or not, so that photo indices
    // stay those of the photo file list and a refused photo's page data is not lost.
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
    try {
        decoder.run(
            [&](int index, DecodedPhoto &&thumbnail) {
                stopWhenCancelled();
                reader.addRecord();
                result.pixelSizes.push_back(thumbnail.pixelSize);
                if (thumbnail.damaged)
                    result.damaged << photoFiles.at(index);
                photoReady(index, std::move(thumbnail));
            },
            progressOrCancel,
            [&](int index, const FileError &error) {
                stopWhenCancelled();
                reader.addRecord();
                result.pixelSizes.emplace_back();
                result.refused << photoFiles.at(index);
                result.failures << error.message();
                if (photoRefused)
                    photoRefused(index, error);
            });
    } catch (const ScanCancelled &) {
        result.cancelled = true;
        // The photos not reached keep their records and page data, without a picture, so that
        // no link to them or from them is lost.
        for (int index = result.table.count(); index < photoFiles.size(); ++index) {
            reader.addRecord();
            result.pixelSizes.emplace_back();
        }
    }
    reader.finish();
    return result;
}

QString PhotoScanner::refusalMessage(const ScanResult &result, int photoCount) {
    if (result.refused.isEmpty())
        return QString();
    return QStringLiteral("Не открыто фотографий: %1 из %2, остальные загружены.\n%3")
        .arg(result.refused.size())
        .arg(photoCount)
        .arg(result.failures.join(QLatin1Char('\n')));
}

} // namespace pelorin
