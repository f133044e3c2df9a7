// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExifBlock.h"

#include <libexif/exif-data.h>
#include <memory>

namespace pelorin {

ExifBlock::ExifBlock(const QByteArray &segment) {
    if (!segment.startsWith(QByteArrayView("Exif\0\0", 6)))
        return;
    const std::unique_ptr<ExifData, void (*)(ExifData *)> data(exif_data_new(), exif_data_unref);
    if (!data)
        return;
    // Read as stored: the fixes the specification option makes are of no use here and cost.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char *>(segment.constData()),
                        static_cast<unsigned int>(segment.size()));
    if (data->data && data->size > 0)
        m_thumbnail = QByteArray(reinterpret_cast<const char *>(data->data), data->size);
    ExifEntry *entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || !entry->data ||
        entry->size < 2)
        return;
    const int orientation = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
    if (orientation >= 1 && orientation <= 8)
        m_orientation = orientation;
}

} // namespace pelorin
