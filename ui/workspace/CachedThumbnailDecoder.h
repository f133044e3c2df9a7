#pragma once

#include "DecodedPhoto.h"
#include "ThumbnailBatchDecoder.h"

#include <QStringList>
#include <mutex>

namespace pelorin {

// The thumbnails of a scan: from the desktop's thumbnail cache when it holds the photo,
// decoded otherwise. Called from the scan's worker threads.
class CachedThumbnailDecoder {
public:
    explicit CachedThumbnailDecoder(ThumbnailBatchDecoder::Decode decode = {});

    // The photo at box (stretched, as the decoder gives it). A cached picture is scaled to
    // box; the photo's size is still read from its own header, so a photo that cannot be
    // read fails as it would when decoded.
    DecodedPhoto thumbnail(const QString &path, QSize box);

    // The photos decoded so far (not found in the cache), in no particular order.
    QStringList decodedPaths() const;

private:
    ThumbnailBatchDecoder::Decode m_decode;
    mutable std::mutex m_mutex;
    QStringList m_decoded;
};

} // namespace pelorin
