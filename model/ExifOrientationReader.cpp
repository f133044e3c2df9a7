#include "ExifOrientationReader.h"

#include <QFile>
#include <libexif/exif-data.h>
#include <libexif/exif-loader.h>
#include <memory>

namespace pelorin {

namespace {

// The EXIF block is one segment of at most 64 KiB near the start; a file whose first
// segments run longer than this carries no block worth reading.
constexpr qint64 ReadLimit = 256 * 1024;
constexpr qint64 ChunkSize = 4096;

} // namespace

int ExifOrientationReader::read(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Upright;
    const std::unique_ptr<ExifLoader, void (*)(ExifLoader *)> loader(exif_loader_new(),
                                                                     exif_loader_unref);
    if (!loader)
        return Upright;
    // The loader asks for more bytes until it holds the block or meets the image data.
    char chunk[ChunkSize];
    for (qint64 total = 0; total < ReadLimit;) {
        const qint64 count = file.read(chunk, ChunkSize);
        if (count <= 0 || !exif_loader_write(loader.get(), reinterpret_cast<unsigned char *>(chunk),
                                             static_cast<unsigned int>(count)))
            break;
        total += count;
    }
    const std::unique_ptr<ExifData, void (*)(ExifData *)> data(exif_loader_get_data(loader.get()),
                                                               exif_data_unref);
    if (!data)
        return Upright;
    ExifEntry *entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || !entry->data)
        return Upright;
    const int orientation = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
    return orientation >= 1 && orientation <= 8 ? orientation : Upright;
}

} // namespace pelorin
