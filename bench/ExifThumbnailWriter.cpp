// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExifThumbnailWriter.h"
#include "ExifSegment.h"
#include "JpegBytes.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace pelorin::bench {

namespace {

const QSize ThumbnailSize(160, 120);

QByteArray thumbnailOf(const QString &photo) {
    QImageReader reader(photo);
    const QSize fitted = reader.size().scaled(ThumbnailSize, Qt::KeepAspectRatio);
    reader.setScaledSize(fitted);
    const QImage picture = reader.read();
    if (picture.isNull())
        qFatal("cannot read %s", qPrintable(photo));
    QImage thumbnail(ThumbnailSize, QImage::Format_RGB32);
    thumbnail.fill(Qt::black);
    QPainter(&thumbnail)
        .drawImage((ThumbnailSize.width() - fitted.width()) / 2,
                   (ThumbnailSize.height() - fitted.height()) / 2, picture);
    return test::jpegBytes(thumbnail, 85);
}

} // namespace

void ExifThumbnailWriter::write(const QString &source, const QString &target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(source));
    QByteArray jpeg = in.readAll();
    // Big-endian, as many cameras write it.
    jpeg.insert(2, test::ExifSegment(true)
                       .shortValue(test::ExifSegment::First, 0x0112, 1)
                       .thumbnail(thumbnailOf(source))
                       .segment());
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(jpeg) != jpeg.size() || !out.flush())
        qFatal("cannot write %s", qPrintable(target));
}

} // namespace pelorin::bench
