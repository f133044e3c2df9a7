// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoOrientation.h"

#include <QtGlobal>

namespace pelorin {

DecodedPhoto PhotoOrientation::upright(DecodedPhoto &&photo, int orientation) {
    if (orientation < 2 || orientation > 8)
        return std::move(photo);
    const int width = photo.imageSize.width();
    const int height = photo.imageSize.height();
    DecodedPhoto result;
    result.pixelSize = upright(photo.pixelSize, orientation);
    result.imageSize = upright(photo.imageSize, orientation);
    result.damaged = photo.damaged;
    if (photo.pixels.size() < qsizetype(width) * height * 4)
        return result;
    result.pixels.resize(qsizetype(width) * height * 4);
    const auto *in = reinterpret_cast<const quint32 *>(photo.pixels.constData());
    auto *out = reinterpret_cast<quint32 *>(result.pixels.data());
    const int outWidth = result.imageSize.width();
    const int outHeight = result.imageSize.height();
    // The stored pixel that lands at (x, y) of the upright picture, as EXIF defines each
    // orientation (2 mirrors, 3 turns half way, 6 turns a quarter clockwise, ...).
    const auto source = [&](int x, int y) -> qsizetype {
        int sx = x, sy = y;
        switch (orientation) {
        case 2:
            sx = width - 1 - x;
            break;
        case 3:
            sx = width - 1 - x;
            sy = height - 1 - y;
            break;
        case 4:
            sy = height - 1 - y;
            break;
        case 5:
            sx = y;
            sy = x;
            break;
        case 6:
            sx = y;
            sy = height - 1 - x;
            break;
        case 7:
            sx = width - 1 - y;
            sy = height - 1 - x;
            break;
        case 8:
            sx = width - 1 - y;
            sy = x;
            break;
        }
        return qsizetype(sy) * width + sx;
    };
    for (int y = 0; y < outHeight; ++y) {
        quint32 *row = out + qsizetype(y) * outWidth;
        for (int x = 0; x < outWidth; ++x)
            row[x] = in[source(x, y)];
    }
    return result;
}

} // namespace pelorin
