// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkMapPictures.h"

#include "DecodedPhotoImage.h"
#include "ThumbnailCodec.h"

namespace pelorin {

void WalkMapPictures::setSource(Source source) {
    m_source = std::move(source);
    forget();
}

void WalkMapPictures::forget() {
    m_kept.clear();
}

QImage WalkMapPictures::picture(int photo, double width) {
    if (width < SmallestWidth || !m_source)
        return {};
    // The smallest of the sizes at least as wide as painted: drawn down a little, never up.
    int shift = 0;
    while (shift < 2 && width <= (Width >> (shift + 1)))
        ++shift;
    const quint64 key = (quint64(quint32(photo)) << 2) | quint64(shift);
    if (const QImage *kept = m_kept.object(key))
        return *kept;
    const Thumbnail thumbnail = m_source(photo);
    const QSize size(Width >> shift, Height >> shift);
    // Decoded at the smallest scale that covers the size (quicker), then fitted to it, the
    // photo's proportions left to the frame as everywhere on the map.
    const QImage decoded =
        thumbnail.compressed.isEmpty()
            ? thumbnail.kept
            : decodedPhotoImage(ThumbnailCodec::expand(thumbnail.compressed, size));
    if (decoded.isNull())
        return {};
    // Smooth scaling would take about a second for a thousand photos; at this size the
    // plain one is hard to tell from it.
    const QImage shown = decoded.size() == size
                             ? decoded
                             : decoded.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_kept.insert(key, new QImage(shown), shown.sizeInBytes());
    return shown;
}

} // namespace pelorin
