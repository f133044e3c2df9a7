// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace pelorin {

// What a photo's EXIF block may keep when the photo goes out to the world: nothing by
// default; the capture date and the position only when asked for, each on its own.
class ExifSubsetWriter {
public:
    // The content of an APP1 segment ("Exif\0\0" and the TIFF data) holding only the
    // photo's DateTimeOriginal (captureDate) and its GPS entries (position), as the photo
    // records them; empty when neither is asked for or the photo has none of them. A photo
    // whose block cannot be read gives the empty block.
    static QByteArray subset(const QString &path, bool captureDate, bool position);
};

} // namespace pelorin
