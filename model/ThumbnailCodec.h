// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DecodedPhoto.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace pelorin {

// Keeps small pictures (the photo block's thumbnails) compressed in memory: a 156 by 116
// thumbnail takes 5-10 KB as JPEG against 72 KB as pixels, and decodes again in about a
// tenth of a millisecond. Baseline JPEG at Quality, colour kept at full resolution (a
// picture this small has no pixels to spare for chroma subsampling): flat areas come back
// within a level or two of each channel, detail as the eye sees it.
class ThumbnailCodec {
public:
    static constexpr int Quality = 92;

    // pixels: size in 32-bit pixels (B, G, R, unused), rows bytesPerLine apart; empty for
    // an empty size. Throws FileError naming name when libjpeg gives up (out of memory).
    static QByteArray compress(const uchar *pixels, QSize size, qsizetype bytesPerLine,
                               const QString &name);
    // photo with its pixels compressed into photo.compressed and then dropped; a photo
    // without pixels, or one libjpeg cannot compress (out of memory), comes back as it was.
    static DecodedPhoto compressPicture(DecodedPhoto &&photo, const QString &name);
    // What compress made, back as pixels: at full size, or with atLeast given, at the
    // smallest of libjpeg's scales M/8 that still covers atLeast both ways (quicker, for a
    // caller that shows it smaller). pixelSize is the picture's full size. A photo without
    // pixels when the data cannot be decoded.
    static DecodedPhoto expand(const QByteArray &jpeg, QSize atLeast = {});
};

} // namespace pelorin
