#pragma once

#include "DecodedPhoto.h"

#include <QSize>
#include <QString>

namespace pelorin {

// JPEG decoding over libjpeg-turbo. Sizes and pictures are those of the photo upright, as
// its EXIF orientation says (width and height swapped for orientations 5 to 8). Every failure (a
// file that cannot be opened, is not a JPEG or is damaged beyond decoding) throws FileError naming
// the file.
class JpegDecoder {
public:
    // The thumbnail box of the photo block.
    static constexpr QSize ThumbnailBox{156, 116};

    // The photo's pixel size, from its header alone.
    static QSize readSize(const QString &path);

    // The smallest DCT scale M/8 (M = 1..8) whose output still covers box both ways;
    // 8 when even the full size does not.
    static int scaleNumerator(QSize imageSize, QSize box);

    // The photo decoded at scaleNumerator(size, box)/8, then area-averaged to exactly box
    // (stretched: proportions are not kept). pixelSize is the photo's own size.
    static DecodedPhoto decodeThumbnail(const QString &path, QSize box = ThumbnailBox);

    // The photo at full size, for the preview.
    static DecodedPhoto decodeFull(const QString &path);
};

} // namespace pelorin
