#pragma once

#include "ExifBlock.h"

#include <QString>

namespace pelorin {

// The orientation a photo's EXIF block records: how the stored picture must be turned to
// stand upright, 1 to 8 as EXIF numbers them. Reads only the segments before the image data.
class ExifOrientationReader {
public:
    static constexpr int Upright = ExifBlock::Upright;

    // A photo without the tag, with a tag out of range or a file that cannot be read gives
    // Upright: the orientation never stops a photo from being shown.
    static int read(const QString &path);
};

} // namespace pelorin
