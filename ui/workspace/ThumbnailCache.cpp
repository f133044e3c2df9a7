// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThumbnailCache.h"

#include "AtomicFileWriter.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
#include <QStandardPaths>
#include <QUrl>
#include <QtEndian>

#include <optional>
#include <zlib.h>

namespace pelorin {

namespace {

const char *const UriKey = "Thumb::URI";
const char *const MTimeKey = "Thumb::MTime";
// Qt maps a PNG's quality q to zlib's level (100 - q) * 9 / 91: 80 is level 1.
constexpr int PngQuality = 80;

QString entryName(const QByteArray &uri) {
    return QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) +
           QStringLiteral(".png");
}

QByteArray modificationTime(const QFileInfo &photo) {
    return QByteArray::number(photo.lastModified().toSecsSinceEpoch());
}

// The PNG chunk checksum (CRC-32 of ISO 3309), over type and data.
quint32 chunkCrc(const QByteArray &bytes) {
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

QByteArray textChunk(const QByteArray &key, const QByteArray &value) {
    const QByteArray body = "tEXt" + key + '\0' + value;
    QByteArray chunk(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(body.size() - 4), chunk.data());
    chunk += body;
    QByteArray crc(4, Qt::Uninitialized);
    qToBigEndian<quint32>(chunkCrc(body), crc.data());
    return chunk + crc;
}

// Qt compresses long texts into zTXt chunks; the standard asks for plain tEXt, placed
// here right after the header chunk (8 bytes of signature, 25 of IHDR).
QByteArray pngWithText(const QImage &picture, const QByteArray &uri, const QByteArray &mtime) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // zlib's fastest level: a fifth of the default's time for files a fifth larger.
    writer.setQuality(PngQuality);
    if (!writer.write(picture))
        return {};
    constexpr int headerEnd = 8 + 25;
    if (png.size() <= headerEnd || png.mid(12, 4) != "IHDR")
        return {};
    return png.insert(headerEnd, textChunk(UriKey, uri) + textChunk(MTimeKey, mtime));
}

// A text value inflated from a zTXt chunk, or nothing when it would be longer than
// MaxTextSize: a few hundred bytes may inflate to gigabytes.
std::optional<QByteArray> inflateText(QByteArrayView compressed) {
    QByteArray text(ThumbnailCache::MaxTextSize + 1, Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.data()));
    stream.avail_in = uInt(compressed.size());
    stream.next_out = reinterpret_cast<Bytef *>(text.data());
    stream.avail_out = uInt(text.size());
    const int result = inflate(&stream, Z_FINISH);
    const qsizetype length = text.size() - qsizetype(stream.avail_out);
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        return std::nullopt;
    text.truncate(length);
    return text;
}

// The text chunks before the image data, key to value. Qt's own reader cannot give these:
// it splits keys at ':'. zTXt is read too, as Qt-based programs write long values so.
QHash<QByteArray, QByteArray> pngTexts(const QByteArray &png) {
    QHash<QByteArray, QByteArray> texts;
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "IDAT" || length > png.size() - at - 12)
            break;
        const QByteArrayView data(png.constData() + at + 8, length);
        const qsizetype separator = data.indexOf('\0');
        if (type == "tEXt" && separator > 0) {
            texts.insert(data.first(separator).toByteArray(),
                         data.sliced(separator + 1).toByteArray());
        } else if (type == "zTXt" && separator > 0 && data.size() > separator + 2) {
            if (const auto text = inflateText(data.sliced(separator + 2)))
                texts.insert(data.first(separator).toByteArray(), *text);
        }
        at += length + 12;
    }
    return texts;
}

// Makes folder (and its parents) as needed; folders made here are the user's alone.
bool makeFolder(const QString &folder) {
    if (QFileInfo(folder).isDir())
        return true;
    const QString parent = QFileInfo(folder).path();
    if (!makeFolder(parent) || !QDir().mkdir(folder))
        return false;
    return QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

QString ThumbnailCache::folder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("thumbnails"));
}

QByteArray ThumbnailCache::uri(const QString &path) {
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
}

QImage ThumbnailCache::lookup(const QString &path) {
    const QByteArray photoUri = uri(path);
    const QDir cache(folder());
    const QString name = entryName(photoUri);
    // The photo's time is read once an entry is found: a folder's first scan finds none, and
    // the time costs a stat and a conversion through the local time zone a photo.
    std::optional<QByteArray> mtime;
    for (const char *size : {"large", "x-large", "xx-large"}) {
        QFile file(cache.filePath(QLatin1String(size) + u'/' + name));
        // An entry is a few hundred kilobytes at most; a larger file is not read into memory.
        if (!file.open(QIODevice::ReadOnly) || file.size() > MaxEntrySize)
            continue;
        QByteArray png = file.readAll();
        const QHash<QByteArray, QByteArray> texts = pngTexts(png);
        if (!mtime)
            mtime = modificationTime(QFileInfo(path));
        if (texts.value(UriKey) != photoUri || texts.value(MTimeKey) != *mtime)
            continue;
        QBuffer buffer(&png);
        const QImage picture = QImageReader(&buffer, "png").read();
        if (!picture.isNull())
            return picture;
    }
    return {};
}

bool ThumbnailCache::store(const QString &path, const QImage &picture) {
    const QString cacheFolder = folder();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Thumbnails of thumbnails would only fill the cache.
    if (absolute.startsWith(cacheFolder + u'/'))
        return false;
    const QString large = QDir(cacheFolder).filePath(QStringLiteral("large"));
    if (picture.isNull() || !makeFolder(large))
        return false;
    const QByteArray photoUri = uri(path);
    const QByteArray png = pngWithText(picture, photoUri, modificationTime(QFileInfo(path)));
    if (png.isEmpty())
        return false;
    // Renamed over the entry's name: a link of that name, which another user of a shared
    // cache could have put there, is replaced and never written through.
    try {
        AtomicFileWriter::replace(QDir(large).filePath(entryName(photoUri)), png, 0600);
    } catch (const FileError &) {
        return false;
    }
    return true;
}

} // namespace pelorin
