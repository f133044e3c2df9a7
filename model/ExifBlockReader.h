#pragma once

#include <QString>
#include <libexif/exif-data.h>
#include <memory>

namespace pelorin {

// A photo's EXIF block as libexif holds it, read from the segments before the image data.
class ExifBlockReader {
public:
    using Block = std::unique_ptr<ExifData, void (*)(ExifData *)>;

    // An empty pointer when the photo has no block or cannot be read.
    static Block read(const QString &path);
};

} // namespace pelorin
