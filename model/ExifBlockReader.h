// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <libexif/exif-data.h>
#include <memory>

namespace pelorin {

// A photo's EXIF block as the file stores it. libexif's repairs are off: they would invent
// the tags a block lacks (a capture time of today, for one) and drop the ones it does not
// expect where they stand.
class ExifBlockReader {
public:
    struct Release {
        void operator()(ExifData *data) const { exif_data_unref(data); }
    };
    using Block = std::unique_ptr<ExifData, Release>;

    // Reads only the segments before the image data. Null for a file that cannot be read or
    // carries no block.
    static Block read(const QString &path);
};

} // namespace pelorin
