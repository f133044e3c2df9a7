// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DecodedPhoto.h"

#include <QSize>

namespace pelorin {

// Turns what the decoder reads into the photo as it is meant to be seen, by its EXIF
// orientation (1 to 8; see ExifBlock).
class PhotoOrientation {
public:
    // Orientations 5 to 8 turn the picture a quarter: width and height change places.
    static bool swapsAxes(int orientation) { return orientation >= 5 && orientation <= 8; }

    // size as seen upright.
    static QSize upright(QSize size, int orientation) {
        return swapsAxes(orientation) ? size.transposed() : size;
    }

    // The photo's pixels turned and mirrored upright, with imageSize and pixelSize upright
    // too. Orientation 1 (and any value out of range) hands the photo back untouched.
    static DecodedPhoto upright(DecodedPhoto &&photo, int orientation);
};

} // namespace pelorin
