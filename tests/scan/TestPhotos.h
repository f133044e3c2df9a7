#pragma once

#include "DecodedPhoto.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <cstdio>

namespace pelorin::test {

// Writes a JPEG photo whose left half is left and right half is right.
inline QString writePhoto(const QString &folder, const QString &name, QSize size,
                          QColor left = QColor(200, 40, 40), QColor right = QColor(30, 60, 220)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(right);
    QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), left);
    const QString path = QDir(folder).filePath(name);
    if (!image.save(path, "JPG", 95))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

inline QString writeFile(const QString &folder, const QString &name, const QByteArray &bytes) {
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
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

} // namespace pelorin::test
