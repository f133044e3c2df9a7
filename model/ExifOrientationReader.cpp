#include "ExifOrientationReader.h"

#include "ExifBlockReader.h"

namespace pelorin {

int ExifOrientationReader::read(const QString &path) {
    const ExifBlockReader::Block data = ExifBlockReader::read(path);
    if (!data)
        return Upright;
    ExifEntry *entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || !entry->data)
        return Upright;
    const int orientation = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
    return orientation >= 1 && orientation <= 8 ? orientation : Upright;
}

} // namespace pelorin
