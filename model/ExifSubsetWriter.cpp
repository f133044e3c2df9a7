// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExifSubsetWriter.h"

#include "ExifBlockReader.h"

#include <cstdlib>
#include <cstring>
#include <libexif/exif-data.h>
#include <memory>

namespace pelorin {

namespace {

// A copy of entry in to, its value bytes as they stand (both blocks share the byte order).
bool copyEntry(ExifContent *to, const ExifEntry *entry) {
    if (!entry->data || entry->size == 0)
        return false;
    const std::unique_ptr<ExifMem, void (*)(ExifMem *)> memory(exif_mem_new_default(),
                                                               exif_mem_unref);
    ExifEntry *copy = exif_entry_new_mem(memory.get());
    if (!copy)
        return false;
    copy->data = static_cast<unsigned char *>(exif_mem_alloc(memory.get(), entry->size));
    if (!copy->data) {
        exif_entry_unref(copy);
        return false;
    }
    std::memcpy(copy->data, entry->data, entry->size);
    copy->size = entry->size;
    copy->tag = entry->tag;
    copy->format = entry->format;
    copy->components = entry->components;
    exif_content_add_entry(to, copy);
    exif_entry_unref(copy);
    return true;
}

} // namespace

QByteArray ExifSubsetWriter::subset(const QString &path, bool captureDate, bool position) {
    if (!captureDate && !position)
        return {};
    const ExifBlockReader::Block source = ExifBlockReader::read(path);
    if (!source)
        return {};
    // A block of our own, without the entries libexif would add to follow the standard.
    const ExifBlockReader::Block kept(exif_data_new());
    if (!kept)
        return {};
    exif_data_unset_option(kept.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_set_byte_order(kept.get(), exif_data_get_byte_order(source.get()));
    bool any = false;
    if (captureDate) {
        if (const ExifEntry *date =
                exif_content_get_entry(source->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL))
            any |= copyEntry(kept->ifd[EXIF_IFD_EXIF], date);
    }
    if (position) {
        const ExifContent *gps = source->ifd[EXIF_IFD_GPS];
        for (unsigned int i = 0; gps && i < gps->count; ++i)
            any |= copyEntry(kept->ifd[EXIF_IFD_GPS], gps->entries[i]);
    }
    if (!any)
        return {};
    unsigned char *bytes = nullptr;
    unsigned int size = 0;
    exif_data_save_data(kept.get(), &bytes, &size);
    const std::unique_ptr<unsigned char, void (*)(void *)> release(bytes, std::free);
    return bytes ? QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(size))
                 : QByteArray();
}

} // namespace pelorin
