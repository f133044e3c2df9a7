// SPDX-License-Identifier: GPL-3.0-or-later
#include "WebImageEncoder.h"

#include "ColourProfileConverter.h"
#include "ExifSubsetWriter.h"
#include "JpegDecoder.h"
#include "JpegEncoder.h"
#include "PhotoResampler.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace pelorin {

std::vector<int> WebImageEncoder::widthsFor(int uprightWidth) {
    std::vector<int> widths;
    for (const int width : Widths) {
        if (width < uprightWidth) {
            widths.push_back(width);
        } else {
            widths.push_back(std::max(1, uprightWidth));
            break;
        }
    }
    return widths;
}

int WebImageEncoder::heightFor(QSize uprightSize, int width) {
    if (uprightSize.width() <= 0)
        return 1;
    return std::max(1,
                    int(std::lround(double(uprightSize.height()) * width / uprightSize.width())));
}

WebImageEncoder::Result WebImageEncoder::encode(const QString &path, bool keepCaptureDate,
                                                bool keepPosition) {
    const QByteArray exif = ExifSubsetWriter::subset(path, keepCaptureDate, keepPosition);
    DecodedPhoto photo = JpegDecoder::decodeCovering(path, QSize(Widths[2], 1));
    ColourProfileConverter::toSrgb(photo.pixels, photo.colourProfile);
    Result result;
    result.uprightSize = photo.pixelSize;
    const std::vector<int> widths = widthsFor(photo.pixelSize.width());
    const QString name = QFileInfo(path).fileName();
    QByteArray pixels = photo.pixels;
    QSize size = photo.imageSize;
    result.images.resize(widths.size());
    for (size_t i = widths.size(); i-- > 0;) {
        const QSize target(std::min(widths[i], size.width()),
                           std::min(heightFor(photo.pixelSize, widths[i]), size.height()));
        pixels = PhotoResampler::shrink(pixels, size, target);
        size = target;
        result.images[i] = {size,
                            JpegEncoder::encodeProgressive(pixels, size, Quality, exif, name)};
    }
    return result;
}

} // namespace pelorin
