// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExifBlockReader.h"

#include "FileError.h"
#include "PlainFileReader.h"

#include <libexif/exif-loader.h>
#include <optional>

namespace pelorin {

namespace {

// The EXIF block is one segment of at most 64 KiB near the start; a file whose first
// segments run longer than this carries no block worth reading.
constexpr qint64 ReadLimit = 256 * 1024;
constexpr qint64 ChunkSize = 4096;

} // namespace

ExifBlockReader::Block ExifBlockReader::read(const QString &path) {
    // A pipe or a device in the photo's place is never waited on or read without end.
    std::optional<PlainFileReader> file;
    try {
        file.emplace(path);
    } catch (const FileError &) {
        return nullptr;
    }
    const std::unique_ptr<ExifLoader, void (*)(ExifLoader *)> loader(exif_loader_new(),
                                                                     exif_loader_unref);
    if (!loader)
        return nullptr;
    // The loader asks for more bytes until it holds the block or meets the image data.
    try {
        for (qint64 total = 0; total < ReadLimit;) {
            QByteArray chunk = file->readUpTo(ChunkSize);
            if (chunk.isEmpty() ||
                !exif_loader_write(loader.get(), reinterpret_cast<unsigned char *>(chunk.data()),
                                   static_cast<unsigned int>(chunk.size())))
                break;
            total += chunk.size();
        }
    } catch (const FileError &) {
        // A read that fails part way gives the block as far as it was read.
    }
    const unsigned char *bytes = nullptr;
    unsigned int size = 0;
    exif_loader_get_buf(loader.get(), &bytes, &size);
    if (!bytes || size == 0)
        return nullptr;
    Block data(exif_data_new());
    if (!data)
        return nullptr;
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), bytes, size);
    return data;
}

} // namespace pelorin
