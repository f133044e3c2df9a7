// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DecodedPhoto.h"
#include "PhotoThumbnail.h"

#include <QSize>
#include <QString>

namespace pelorin {

// JPEG decoding over libjpeg-turbo. Sizes and pictures are those of the photo upright, as
// its EXIF orientation says (width and height swapped for orientations 5 to 8). Every
// failure (a file that cannot be opened or read, is not a JPEG, is damaged beyond decoding,
// claims more pixels than MaxPixels or needs more memory than MaxDecoderMemory) throws
// FileError naming the file, in Russian. The file is read through ordinary reads, so a file
// cut or rewritten while it is read is damaged data, never a fault of the program.
class JpegDecoder {
public:
    // Larger than any camera's photo; a header claiming more is refused before decoding.
    static constexpr qint64 MaxPixels = 250'000'000;
    // What libjpeg may allocate for one decode: a photo of several scans (progressive) keeps
    // all its coefficients, two bytes a sample, so 1.5 GB hold one of MaxPixels in full
    // colour resolution. The decoded picture comes on top.
    static constexpr long MaxDecoderMemory = 1536L * 1024 * 1024;
    // Real progressive photos have about ten scans; thousands only slow the decode down.
    static constexpr int MaxScans = 100;

    // The thumbnail box of the photo block.
    static constexpr QSize ThumbnailBox{156, 116};

    // The photo's pixel size, from its header alone.
    static QSize readSize(const QString &path);

    // The smallest DCT scale M/8 (M = 1..8) whose output still covers box both ways;
    // 8 when even the full size does not.
    static int scaleNumerator(QSize imageSize, QSize box);

    // An embedded EXIF thumbnail claiming more pixels than this is not decoded.
    static constexpr qint64 MaxEmbeddedPixels = 1024 * 1024;

    // The photo's picture at box, stretched (proportions are not kept), upright. Taken from
    // the thumbnail embedded in the photo's EXIF block when that is a JPEG whose picture has
    // the photo's proportions (black bars that letterbox it are cut off) and covers at least
    // half the box each way; otherwise, and when the embedded thumbnail is damaged or
    // oversized, the photo is decoded at scaleNumerator(size, box)/8 and area-averaged to
    // box. When the photo itself is decoded whole and proportionalBound is not empty, the
    // same decode is kept in its proportions within proportionalBound. pixelSize is the
    // photo's own size.
    static PhotoThumbnail scanThumbnail(const QString &path, QSize box = ThumbnailBox,
                                        QSize proportionalBound = {});
    // scanThumbnail's picture.
    static DecodedPhoto decodeThumbnail(const QString &path, QSize box = ThumbnailBox);

    // The photo decoded once at scaleNumerator(size, box)/8 of its size, box taken upright:
    // the smallest picture libjpeg makes that still covers box both ways (the full size
    // when even that does not), for resampling to several sizes afterwards, with the ICC
    // profile it carries in APP2 segments.
    static DecodedPhoto decodeCovering(const QString &path, QSize box);

    // The photo at full size, for the preview. CMYK and YCCK photos are turned into RGB.
    static DecodedPhoto decodeFull(const QString &path);
};

} // namespace pelorin
