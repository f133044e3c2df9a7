#include "PhotoScanRunner.h"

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
    try {
        PhotoScanner::scan(folder, photoFiles, pageFiles, table, deliver, progress);
    } catch (...) {
        if (progressShown)
            statusBar->clearMessage();
        throw;
    }
    if (progressShown)
        statusBar->clearMessage();
}

QString PhotoScanRunner::progressText(int done, int total) {
    return QStringLiteral("Загружено фотографий: %1 из %2").arg(done).arg(total);
}

} // namespace pelorin
