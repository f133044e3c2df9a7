// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

namespace pelorin {

// JPEG encoding over libjpeg-turbo, with no marker segment but the one given (no JFIF, no
// Adobe, no comment): progressive for pictures meant for the web, baseline for small
// pictures kept in memory.
class JpegEncoder {
public:
    // pixels: size in 32-bit pixels (B, G, R, unused; rows without padding). exif, when not
    // empty, is written as the APP1 segment's content ("Exif\0\0" and the TIFF data). Throws
    // FileError naming name when libjpeg gives up (out of memory).
    static QByteArray encodeProgressive(const QByteArray &pixels, QSize size, int quality,
                                        const QByteArray &exif, const QString &name);
    // Baseline, with colour at full resolution (a small picture has no pixels to spare for
    // chroma subsampling); pixels in rows bytesPerLine apart. Throws as encodeProgressive.
    static QByteArray encodeBaseline(const uchar *pixels, QSize size, qsizetype bytesPerLine,
                                     int quality, const QString &name);
};

} // namespace pelorin
