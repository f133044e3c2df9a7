// SPDX-License-Identifier: GPL-3.0-or-later
#include "CachedThumbnailDecoder.h"

#include "DecodedPhotoImage.h"
#include "JpegDecoder.h"
#include "ThumbnailCache.h"
#include "ThumbnailCacheWriter.h"

#include <QImage>
#include <cstring>

namespace pelorin {

CachedThumbnailDecoder::CachedThumbnailDecoder(ThumbnailCacheWriter *writer, Decode decode)
    : m_writer(writer)
    , m_decode(decode ? std::move(decode) : &JpegDecoder::scanThumbnail) {}

DecodedPhoto CachedThumbnailDecoder::thumbnail(const QString &path, QSize box) {
    const QImage cached = ThumbnailCache::lookup(path);
    if (cached.isNull()) {
        const auto stamp = ThumbnailCacheWriter::Stamp::of(path);
        const QSize bound =
            m_writer ? QSize(ThumbnailCache::LargeSize, ThumbnailCache::LargeSize) : QSize();
        PhotoThumbnail made = m_decode(path, box, bound);
        // The cache gets the decode itself, never a second one. A damaged photo is shown as
        // far as it could be read, but not kept as its picture. The stamp is the photo's
        // before it was read: the writer drops the picture if the photo changed since.
        if (m_writer && !made.proportional.pixels.isEmpty() && !made.proportional.damaged)
            m_writer->store(path, decodedPhotoImage(std::move(made.proportional)), stamp);
        return std::move(made.picture);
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

} // namespace pelorin
