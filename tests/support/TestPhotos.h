// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DecodedPhoto.h"
#include "ExifSegment.h"
#include "JpegBytes.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <cstdio>

namespace pelorin::test {

inline QString writeFile(const QString &folder, const QString &name, const QByteArray &bytes) {
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Writes a JPEG photo whose left half is left and right half is right.
inline QString writePhoto(const QString &folder, const QString &name, QSize size,
                          QColor left = QColor(200, 40, 40), QColor right = QColor(30, 60, 220)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(right);
    QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), left);
    return writeFile(folder, name, jpegBytes(image));
}

// A file under a name given as raw bytes (say windows-1251), which Qt can neither spell
// nor remove: it goes again with this object.
class RawNamedFile {
public:
    RawNamedFile(const QString &folder, const QByteArray &name, const QByteArray &bytes = {})
        : m_path(QFile::encodeName(folder) + '/' + name) {
        FILE *file = std::fopen(m_path.constData(), "wb");
        if (!file ||
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file) != size_t(bytes.size()) ||
            std::fclose(file) != 0)
            qFatal("cannot write %s", m_path.constData());
    }
    ~RawNamedFile() { std::remove(m_path.constData()); }
    RawNamedFile(const RawNamedFile &) = delete;
    RawNamedFile &operator=(const RawNamedFile &) = delete;

private:
    QByteArray m_path;
};

// The four quarters of the asymmetric test picture, as stored in the file.
inline const QColor TopLeft(220, 30, 30);
inline const QColor TopRight(30, 200, 40);
inline const QColor BottomLeft(30, 40, 220);
inline const QColor BottomRight(240, 230, 30);

// An EXIF APP1 segment whose first IFD holds one Orientation entry of value; with a
// thumbnail, a second IFD points at its bytes, stored right after it, as cameras do.
inline QByteArray exifSegment(int value, bool bigEndian = false, const QByteArray &thumbnail = {}) {
    ExifSegment segment(bigEndian);
    segment.shortValue(ExifSegment::First, 0x0112, quint16(value));
    if (!thumbnail.isEmpty())
        segment.thumbnail(thumbnail);
    return segment.segment();
}

// The colours at an image's corners: top-left, top-right, bottom-left, bottom-right.
using Corners = QList<QColor>;

// A JPEG of size cut into quarters of colours (top-left, top-right, bottom-left,
// bottom-right); with picture given, only that part shows them and the rest is black.
inline QByteArray
quarteredJpeg(QSize size, const Corners &colours = {TopLeft, TopRight, BottomLeft, BottomRight},
              QRect picture = {}) {
    if (picture.isNull())
        picture = QRect(QPoint(), size);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    const int x = picture.x(), y = picture.y();
    const int w = picture.width() / 2, h = picture.height() / 2;
    QPainter painter(&image);
    painter.fillRect(x, y, w, h, colours.at(0));
    painter.fillRect(x + w, y, picture.width() - w, h, colours.at(1));
    painter.fillRect(x, y + h, w, picture.height() - h, colours.at(2));
    painter.fillRect(x + w, y + h, picture.width() - w, picture.height() - h, colours.at(3));
    painter.end();
    return jpegBytes(image);
}

// Writes a JPEG of size whose quarters are TopLeft, TopRight, BottomLeft and BottomRight,
// with segment (an EXIF block, or nothing) right after the start marker.
inline QString writeQuarteredPhoto(const QString &folder, const QString &name, QSize size,
                                   const QByteArray &segment) {
    QByteArray jpeg = quarteredJpeg(size);
    jpeg.insert(2, segment);
    return writeFile(folder, name, jpeg);
}

inline QColor pixelAt(const DecodedPhoto &photo, int x, int y) {
    const auto *pixel = reinterpret_cast<const uchar *>(photo.pixels.constData()) +
                        qsizetype(y) * photo.bytesPerLine() + x * 4;
    return QColor(pixel[2], pixel[1], pixel[0]);
}

// JPEG keeps colours only roughly.
inline bool sameColour(QColor actual, QColor expected) {
    return qAbs(actual.red() - expected.red()) <= 16 &&
           qAbs(actual.green() - expected.green()) <= 16 &&
           qAbs(actual.blue() - expected.blue()) <= 16;
}

inline QString describe(const Corners &colours) {
    QStringList names;
    for (const QColor &colour : colours)
        names << colour.name();
    return names.join(u' ');
}

// The colours 2 pixels in from each corner, clear of the edge's blur.
inline Corners cornersOf(const DecodedPhoto &photo) {
    const int right = photo.imageSize.width() - 3, bottom = photo.imageSize.height() - 3;
    return {pixelAt(photo, 2, 2), pixelAt(photo, right, 2), pixelAt(photo, 2, bottom),
            pixelAt(photo, right, bottom)};
}

inline bool sameCorners(const Corners &actual, const Corners &expected) {
    for (int i = 0; i < 4; ++i) {
        if (!sameColour(actual.at(i), expected.at(i)))
            return false;
    }
    return true;
}

} // namespace pelorin::test
