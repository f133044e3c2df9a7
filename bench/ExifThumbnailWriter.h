// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace pelorin::bench {

// Gives a JPEG photo the EXIF block a camera writes: an orientation and a 160 by 120 JPEG
// thumbnail of the photo, letterboxed with black bars when the photo is not 4:3.
class ExifThumbnailWriter {
public:
    // Writes source with the block to target.
    static void write(const QString &source, const QString &target);
};

} // namespace pelorin::bench
