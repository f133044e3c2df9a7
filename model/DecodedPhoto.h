// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QSize>

namespace pelorin {

// A photo as the decoder hands it over: the photo's own pixel size, and an image of
// imageSize in 32-bit pixels (bytes B, G, R, unused; rows of imageSize.width() * 4 bytes,
// no padding), which the window side wraps as QImage::Format_RGB32 without converting.
struct DecodedPhoto {
    QSize pixelSize;
    QSize imageSize;
    QByteArray pixels;
    // The compressed data was cut short or corrupt after the header: the image shows what
    // could be read, the rest is grey.
    bool damaged = false;
    // The picture compressed as ThumbnailCodec keeps it, when whoever made it compressed it
    // already (the scan does, on its worker threads); pixels are then left empty, while
    // imageSize still gives the picture's size.
    QByteArray compressed;
    // The ICC profile the photo carries (JpegDecoder::decodeCovering only): the colours of the
    // pixels; empty for none, or when its pieces do not fit together.
    QByteArray colourProfile;

    int bytesPerLine() const { return imageSize.width() * 4; }
};

} // namespace pelorin
