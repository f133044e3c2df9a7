// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PhotoCapture.h"

#include <QString>
#include <functional>
#include <vector>

namespace pelorin {

class PhotoTable;

// Reads a photo's capture time (DateTimeOriginal with SubSecTimeOriginal and
// OffsetTimeOriginal), GPS position and altitude and the compass heading of the camera
// (GPSImgDirection, true or magnetic north alike: the difference is a few degrees) from its
// EXIF block. A value that is missing, out of range or damaged is unknown; a file that
// cannot be read knows nothing. Never throws.
class CaptureExifReader {
public:
    static PhotoCapture read(const QString &path);
    // What every photo of table, a photo table of folder, records, by photo index. going,
    // when given, hears how many photos are read after each one; once it answers false the
    // reading stops, and the list is shorter.
    static std::vector<PhotoCapture> readPhotos(const QString &folder, const PhotoTable &table,
                                                const std::function<bool(int)> &going = {});
};

} // namespace pelorin
