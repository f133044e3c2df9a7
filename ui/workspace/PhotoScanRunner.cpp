#include "PhotoScanRunner.h"

#include "CachedThumbnailDecoder.h"
#include "DecodedPhotoImage.h"
#include "PhotoBlockWidget.h"
#include "PhotoScanner.h"
#include "TextFlag.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStatusBar>

namespace pelorin {

void PhotoScanRunner::run(const QString &folder, const QStringList &photoFiles,
                          const QStringList &pageFiles, PhotoTable &table, PhotoBlockWidget &block,
                          QStatusBar *statusBar) {
    block.clear();
    QElapsedTimer clock;
    clock.start();
    bool progressShown = false;
    const auto deliver = [&](int index, DecodedPhoto &&thumbnail) {
        const QSize pixelSize = thumbnail.pixelSize;
        block.appendThumbnail(decodedPhotoImage(std::move(thumbnail)), photoFiles.at(index),
                              pixelSize);
        if (isOn(table.at(index).HasPage))
            block.showMark(index);
    };
    const auto progress = [&](int done, int total) {
        if (statusBar && clock.elapsed() >= ProgressDelay) {
            statusBar->showMessage(progressText(done, total));
            progressShown = true;
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    CachedThumbnailDecoder thumbnails;
    // Once the block is filled, the photos decoded go to the desktop's thumbnail cache, so
    // that the next scan of the folder finds them there.
    const auto finish = [&] {
        if (progressShown)
            statusBar->clearMessage();
        block.cacheWriter().store(thumbnails.decodedPaths());
    };
    try {
        PhotoScanner::scan(folder, photoFiles, pageFiles, table, deliver, progress,
                           [&thumbnails](const QString &path, QSize box) {
                               return thumbnails.thumbnail(path, box);
                           });
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

QString PhotoScanRunner::progressText(int done, int total) {
    return QStringLiteral("Загружено фотографий: %1 из %2").arg(done).arg(total);
}

} // namespace pelorin
