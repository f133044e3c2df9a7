// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoScanRunner.h"

#include "CachedThumbnailDecoder.h"
#include "JpegDecoder.h"
#include "PhotoBlockWidget.h"
#include "RussianPlural.h"
#include "ScanCancelButton.h"
#include "TextFlag.h"
#include "ThumbnailCodec.h"
#include "WalkDocument.h"

#include <QCoreApplication>
#include <QPainter>
#include <QStatusBar>

namespace pelorin {

PhotoScanRunner::PhotoScanRunner(FolderLoader &loader, PhotoBlockWidget &block,
                                 QStatusBar *statusBar, QObject *parent)
    : QObject(parent)
    , m_block(block)
    , m_statusBar(statusBar)
    // The pictures of photos decoded from their own data go to the desktop's thumbnail
    // cache as they come, so that the next scan of the folder finds them there.
    , m_thumbnails(std::make_unique<CachedThumbnailDecoder>(&block.cacheWriter())) {
    // The block keeps its pictures compressed; they are compressed here, on the scan's
    // worker threads, so that the window's thread only stores the bytes.
    loader.setDecode([thumbnails = m_thumbnails.get()](const QString &path, QSize box) {
        return ThumbnailCodec::compressPicture(thumbnails->thumbnail(path, box), path);
    });
    connect(&loader, &FolderLoader::started, this, [this, &loader](int total) {
        m_block.clear();
        // The cache's pictures are written once the scan is done: until then both cores
        // decode.
        m_block.cacheWriter().setHeld(true);
        m_total = total;
        m_clock.start();
        // In a window the load can be cancelled; the other input is dropped meanwhile.
        if (m_statusBar) {
            m_cancel = std::make_unique<ScanCancelButton>(*m_statusBar);
            connect(m_cancel.get(), &ScanCancelButton::cancelRequested, &loader,
                    &FolderLoader::cancel);
        }
    });
    connect(&loader, &FolderLoader::photoLoaded, this,
            [this](int, const QString &photoFile, const DecodedPhoto &thumbnail) {
                m_block.appendThumbnail(thumbnail, photoFile);
            });
    connect(&loader, &FolderLoader::photoRefused, this, [this](int, const QString &photoFile) {
        m_block.appendThumbnail(refusedPicture(), photoFile, QSize());
    });
    connect(&loader, &FolderLoader::progressed, this, [this](int done, int total) {
        if (m_statusBar && m_clock.elapsed() >= ProgressDelay) {
            m_statusBar->showMessage(progressText(done, total));
            if (m_cancel)
                m_cancel->show();
        }
        // The cancel button and Esc must be heard; the filter drops every other input.
        if (m_cancel)
            QCoreApplication::processEvents();
    });
    connect(&loader, &FolderLoader::finished, this,
            [this, &loader](const FolderLoader::Outcome &outcome) {
                m_block.cacheWriter().setHeld(false);
                m_cancel.reset();
                const PhotoTable &table = loader.document().table();
                for (int i = 0; i < table.count() && i < m_block.count(); ++i) {
                    if (isOn(table.at(i).HasPage))
                        m_block.showMark(i);
                }
                showOutcome(outcome);
            });
}

PhotoScanRunner::~PhotoScanRunner() = default;

void PhotoScanRunner::showOutcome(const FolderLoader::Outcome &outcome) {
    if (!m_statusBar)
        return;
    QString text = outcomeText(outcome.refused, outcome.damaged, outcome.skipped);
    if (outcome.cancelled) {
        const QString cancelled = cancelledText(m_block.count(), m_total);
        text = text.isEmpty() ? cancelled : cancelled + QStringLiteral(". ") + text;
    }
    if (text.isEmpty())
        m_statusBar->clearMessage();
    else
        m_statusBar->showMessage(text);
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
        parts << RussianPlural::form(refused.size(), QStringLiteral("Не открыта фотография: %1"),
                                     QStringLiteral("Не открыты фотографии: %1"),
                                     QStringLiteral("Не открыты фотографии: %1"))
                     .arg(refused.join(QStringLiteral(", ")));
    if (!damaged.isEmpty())
        parts << RussianPlural::form(
                     damaged.size(),
                     QStringLiteral("Повреждена и показана, насколько удалось прочитать: %1"),
                     QStringLiteral("Повреждены и показаны, насколько удалось прочитать: %1"),
                     QStringLiteral("Повреждены и показаны, насколько удалось прочитать: %1"))
                     .arg(damaged.join(QStringLiteral(", ")));
    if (!skipped.isEmpty())
        parts << RussianPlural::form(
                     skipped.size(),
                     QStringLiteral("Пропущен файл с именем не в UTF-8 (переименуйте его): %1"),
                     QStringLiteral("Пропущены файлы с именами не в UTF-8 (переименуйте их): %1"),
                     QStringLiteral("Пропущены файлы с именами не в UTF-8 (переименуйте их): %1"))
                     .arg(skipped.join(QStringLiteral(", ")));
    return parts.join(QStringLiteral(". "));
}

QImage PhotoScanRunner::refusedPicture() {
    // One picture, shared by every photo that could not be opened.
    static const QImage crossed = [] {
        QImage picture(JpegDecoder::ThumbnailBox, QImage::Format_RGB32);
        picture.fill(QColor(96, 96, 96));
        QPainter painter(&picture);
        painter.setPen(QPen(QColor(220, 40, 40), 3));
        const QRect box = picture.rect().adjusted(20, 10, -20, -10);
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.bottomLeft(), box.topRight());
        return picture;
    }();
    return crossed;
}

} // namespace pelorin
