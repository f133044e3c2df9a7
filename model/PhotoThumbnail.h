// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DecodedPhoto.h"

namespace pelorin {

// A photo's thumbnail as the folder scan makes it (JpegDecoder::scanThumbnail).
struct PhotoThumbnail {
    // At the box, stretched, upright; pixelSize is the photo's own.
    DecodedPhoto picture;
    // picture comes from the thumbnail the camera embedded in the photo's EXIF block; the
    // photo's own image data was not decoded.
    bool embedded = false;
    // When the photo's own data was decoded whole: the same decode with its proportions
    // kept, upright, within the bound asked for (empty otherwise).
    DecodedPhoto proportional;
};

} // namespace pelorin
