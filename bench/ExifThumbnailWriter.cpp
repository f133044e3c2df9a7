// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExifThumbnailWriter.h"

#include <QBuffer>
#include <QDataStream>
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
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    thumbnail.save(&buffer, "JPG", 85);
    return jpeg;
}

// The APP1 segment: a big-endian TIFF structure whose first IFD holds the orientation and
// whose second points at the thumbnail that follows it.
QByteArray exifSegment(const QByteArray &thumbnail) {
    QByteArray tiff;
    QDataStream out(&tiff, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    const quint32 firstIfd = 8, secondIfd = firstIfd + 2 + 12 + 4;
    const quint32 thumbnailAt = secondIfd + 2 + 2 * 12 + 4;
    out.writeRawData("MM", 2);
    out << quint16(42) << firstIfd;
    out << quint16(1) << quint16(0x0112) << quint16(3) << quint32(1) << quint16(1) << quint16(0)
        << secondIfd;
    out << quint16(2);
    out << quint16(0x0201) << quint16(4) << quint32(1) << thumbnailAt;
    out << quint16(0x0202) << quint16(4) << quint32(1) << quint32(thumbnail.size());
    out << quint32(0);
    tiff += thumbnail;
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    const int length = int(body.size()) + 2;
    segment += char(length >> 8);
    segment += char(length & 0xff);
    return segment + body;
}

} // namespace

void ExifThumbnailWriter::write(const QString &source, const QString &target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(source));
    QByteArray jpeg = in.readAll();
    jpeg.insert(2, exifSegment(thumbnailOf(source)));
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(jpeg) != jpeg.size() || !out.flush())
        qFatal("cannot write %s", qPrintable(target));
}

} // namespace pelorin::bench
