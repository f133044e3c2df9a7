// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <vector>

namespace pelorin {

// A photo made ready for web pages: turned upright, in sRGB (a photo of another colour profile
// is converted; the web pictures carry none), at a few widths, as progressive JPEG without
// metadata.
class WebImageEncoder {
public:
    // The widths a visitor's screen picks from.
    static constexpr int Widths[] = {640, 1280, 1920};
    static constexpr int Quality = 82;

    struct Image {
        QSize size;
        QByteArray jpeg;
    };
    struct Result {
        QSize uprightSize;         // the photo's own pixel size, upright
        std::vector<Image> images; // narrowest first
    };

    // The widths made of a photo uprightWidth pixels wide: those of Widths below it, and
    // the photo's own width in place of the ones it does not reach (never enlarged).
    static std::vector<int> widthsFor(int uprightWidth);
    // The height of the picture width pixels wide, in proportion.
    static int heightFor(QSize uprightSize, int width);

    // Decodes the photo once, at the smallest scale that still covers the widest picture,
    // and makes every width from that, each narrower one from the one before. The metadata
    // flags keep the capture date and the position (ExifSubsetWriter). Throws FileError.
    static Result encode(const QString &path, bool keepCaptureDate, bool keepPosition);
};

} // namespace pelorin
