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
    // Asked after every photo and while the scan waits for one.
    const auto stopIfCancelled = [&] {
        if (cancelled && cancelled())
            throw ScanCancelled();
    };
    try {
        decoder.run(
            [&](int index, DecodedPhoto &&thumbnail) {
                reader.addRecord();
                result.pixelSizes.push_back(thumbnail.pixelSize);
                if (thumbnail.damaged)
                    result.damaged << photoFiles.at(index);
                photoReady(index, std::move(thumbnail));
                stopIfCancelled();
            },
            [&](int done, int total) {
                if (progress)
                    progress(done, total);
                stopIfCancelled();
            },
            [&](int index, const FileError &error) {
                reader.addRecord();
                result.pixelSizes.emplace_back();
                result.refused << photoFiles.at(index);
                result.failures << error.message();
                if (photoRefused)
                    photoRefused(index, error);
                stopIfCancelled();
            });
    } catch (const ScanCancelled &) {
        result.cancelled = true;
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
