// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DecodedPhoto.h"
#include "PhotoThumbnail.h"

#include <QString>
#include <functional>

namespace pelorin {

class ThumbnailCacheWriter;

// The thumbnails of a scan: from the desktop's thumbnail cache when it holds the photo,
// made by the decoder otherwise (from the photo's embedded thumbnail or its own data).
// Called from the scan's worker threads.
class CachedThumbnailDecoder {
public:
    using Decode =
        std::function<PhotoThumbnail(const QString &path, QSize box, QSize proportionalBound)>;

    // writer, when given, receives the pictures of the photos decoded from their own data,
    // for the cache; decode makes the thumbnails (JpegDecoder::scanThumbnail unless given).
    explicit CachedThumbnailDecoder(ThumbnailCacheWriter *writer = nullptr, Decode decode = {});

    // The photo at box (stretched, as the decoder gives it). A cached picture is scaled to
    // box; the photo's size is still read from its own header, so a photo that cannot be
    // read fails as it would when decoded.
    DecodedPhoto thumbnail(const QString &path, QSize box);

private:
    ThumbnailCacheWriter *m_writer;
    Decode m_decode;
};

} // namespace pelorin
