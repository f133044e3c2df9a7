// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoScanRunner.h"

#include "CachedThumbnailDecoder.h"
#include "DecodedPhotoImage.h"
#include "FileError.h"
#include "JpegDecoder.h"
#include "PhotoBlockWidget.h"
#include "PhotoScanner.h"
#include "ScanCancelButton.h"
#include "TextFlag.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScopeGuard>
#include <QStatusBar>
#include <optional>

namespace pelorin {

void PhotoScanRunner::run(const QString &folder, const QStringList &photoFiles,
                          const QStringList &pageFiles, PhotoTable &table, PhotoBlockWidget &block,
                          QStatusBar *statusBar, const QStringList &skippedFiles) {
    block.clear();
    QElapsedTimer clock;
    clock.start();
    QStringList refused, damaged;
    const auto showMark = [&](int index) {
        if (isOn(table.at(index).HasPage))
            block.showMark(index);
    };
    const auto deliver = [&](int index, DecodedPhoto &&thumbnail) {
        const QSize pixelSize = thumbnail.pixelSize;
        if (thumbnail.damaged)
            damaged << photoFiles.at(index);
        block.appendThumbnail(decodedPhotoImage(std::move(thumbnail)), photoFiles.at(index),
                              pixelSize);
        showMark(index);
    };
    const auto refuse = [&](int index, const FileError &) {
        refused << photoFiles.at(index);
        block.appendThumbnail(refusedPicture(), photoFiles.at(index), QSize());
        showMark(index);
    };
    // In a window, the scan can be cancelled; the other input is dropped meanwhile.
    std::optional<ScanCancelButton> cancel;
    if (statusBar)
        cancel.emplace(*statusBar);
    const auto progress = [&](int done, int total) {
        if (statusBar && clock.elapsed() >= ProgressDelay) {
            statusBar->showMessage(progressText(done, total));
            cancel->show();
        }
        QCoreApplication::processEvents(cancel ? QEventLoop::AllEvents
                                               : QEventLoop::ExcludeUserInputEvents);
    };
    // The pictures of photos decoded from their own data go to the desktop's thumbnail
    // cache as they come, so that the next scan of the folder finds them there.
    CachedThumbnailDecoder thumbnails(&block.cacheWriter());
    // Also when the scan ends with the error naming the refused photos.
    const auto finish = qScopeGuard([&] {
        if (!statusBar)
            return;
        QString outcome = outcomeText(refused, damaged, skippedFiles);
        if (cancel && cancel->cancelled())
            outcome =
                QStringList{cancelledText(block.count(), int(photoFiles.size())), outcome}.join(
                    QStringLiteral(". "));
        if (outcome.isEmpty())
            statusBar->clearMessage();
        else
            statusBar->showMessage(outcome);
    });
    PhotoScanner::scan(
        folder, photoFiles, pageFiles, table, deliver, progress, refuse,
        [&thumbnails](const QString &path, QSize box) { return thumbnails.thumbnail(path, box); },
        [&cancel] { return cancel && cancel->cancelled(); });
}

QString PhotoScanRunner::cancelledText(int shown, int total) {
    return QStringLiteral("Загрузка прервана: показано фотографий %1 из %2; остальные "
                          "загрузит F5")
        .arg(shown)
        .arg(total);
}

QString PhotoScanRunner::progressText(int done, int total) {
    return QStringLiteral("Загружено фотографий: %1 из %2").arg(done).arg(total);
}

QString PhotoScanRunner::outcomeText(const QStringList &refused, const QStringList &damaged,
                                     const QStringList &skipped) {
    QStringList parts;
    if (!refused.isEmpty())
        parts
            << QStringLiteral("Не открыты фотографии: %1").arg(refused.join(QStringLiteral(", ")));
    if (!damaged.isEmpty())
        parts << QStringLiteral("Повреждены и показаны, насколько удалось прочитать: %1")
                     .arg(damaged.join(QStringLiteral(", ")));
    if (!skipped.isEmpty())
        parts << QStringLiteral("Пропущены файлы с именами не в UTF-8 (переименуйте их): %1")
                     .arg(skipped.join(QStringLiteral(", ")));
    return parts.join(QStringLiteral(". "));
}

QImage PhotoScanRunner::refusedPicture() {
    QImage picture(JpegDecoder::ThumbnailBox, QImage::Format_RGB32);
    picture.fill(QColor(96, 96, 96));
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(220, 40, 40), 3));
    const QRect box = picture.rect().adjusted(20, 10, -20, -10);
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.bottomLeft(), box.topRight());
    return picture;
}

} // namespace pelorin
