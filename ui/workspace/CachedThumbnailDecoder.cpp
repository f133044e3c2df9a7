#include "CachedThumbnailDecoder.h"

#include "JpegDecoder.h"
#include "ThumbnailCache.h"

#include <QImage>
#include <cstring>

namespace pelorin {

CachedThumbnailDecoder::CachedThumbnailDecoder(ThumbnailBatchDecoder::Decode decode)
    : m_decode(decode ? std::move(decode) : &JpegDecoder::decodeThumbnail) {}

DecodedPhoto CachedThumbnailDecoder::thumbnail(const QString &path, QSize box) {
    const QImage cached = ThumbnailCache::lookup(path);
    if (cached.isNull()) {
        DecodedPhoto photo = m_decode(path, box);
        // A damaged photo is shown as far as it could be read, but not kept as its picture.
        if (!photo.damaged) {
            const std::lock_guard lock(m_mutex);
            m_decoded << path;
        }
        return photo;
    }
    const QImage image = cached.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB32);
    DecodedPhoto photo;
    photo.pixelSize = JpegDecoder::readSize(path);
    photo.imageSize = box;
    photo.pixels.resize(qsizetype(photo.bytesPerLine()) * box.height());
    for (int y = 0; y < box.height(); ++y)
        std::memcpy(photo.pixels.data() + qsizetype(y) * photo.bytesPerLine(),
                    image.constScanLine(y), size_t(photo.bytesPerLine()));
    return photo;
}

QStringList CachedThumbnailDecoder::decodedPaths() const {
    const std::lock_guard lock(m_mutex);
    return m_decoded;
}

} // namespace pelorin
