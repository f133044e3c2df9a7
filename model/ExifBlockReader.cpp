#include "ExifBlockReader.h"

#include <QFile>
#include <libexif/exif-loader.h>

namespace pelorin {

namespace {

// The EXIF block is one segment of at most 64 KiB near the start; a file whose first
// segments run longer than this carries no block worth reading.
constexpr qint64 ReadLimit = 256 * 1024;
constexpr qint64 ChunkSize = 4096;

} // namespace

ExifBlockReader::Block ExifBlockReader::read(const QString &path) {
    Block none(nullptr, exif_data_unref);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return none;
    const std::unique_ptr<ExifLoader, void (*)(ExifLoader *)> loader(exif_loader_new(),
                                                                     exif_loader_unref);
    if (!loader)
        return none;
    // The loader asks for more bytes until it holds the block or meets the image data.
    char chunk[ChunkSize];
    for (qint64 total = 0; total < ReadLimit;) {
        const qint64 count = file.read(chunk, ChunkSize);
        if (count <= 0 || !exif_loader_write(loader.get(), reinterpret_cast<unsigned char *>(chunk),
                                             static_cast<unsigned int>(count)))
            break;
        total += count;
    }
    return Block(exif_loader_get_data(loader.get()), exif_data_unref);
}

} // namespace pelorin
