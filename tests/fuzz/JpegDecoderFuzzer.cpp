// SPDX-License-Identifier: GPL-3.0-or-later
// Any file as a photo: the header read, the thumbnail decode and the full decode fail
// only with our FileError, and those that succeed agree on the photo's size.
#include "FileError.h"
#include "JpegDecoder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <optional>

using namespace pelorin;

namespace {

// Full decodes of photos larger than this are left out: filling a gigabyte of grey for
// every huge claim would slow the search down without reaching other code.
constexpr qint64 FullDecodeMaxPixels = 16'000'000;

template <typename Operation>
auto attempt(Operation operation) -> std::optional<decltype(operation())> {
    try {
        return operation();
    } catch (const FileError &) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("photo.jpg"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    const std::optional<QSize> header = attempt([&] { return JpegDecoder::readSize(path); });
    const auto thumbnail = attempt([&] { return JpegDecoder::decodeThumbnail(path); });
    if (thumbnail && (!header || thumbnail->pixelSize != *header ||
                      thumbnail->imageSize != JpegDecoder::ThumbnailBox ||
                      thumbnail->pixels.size() !=
                          thumbnail->imageSize.width() * thumbnail->imageSize.height() * 4))
        std::abort();
    if (!header || qint64(header->width()) * header->height() > FullDecodeMaxPixels)
        return 0;
    const auto full = attempt([&] { return JpegDecoder::decodeFull(path); });
    if (full && (full->pixelSize != *header || full->imageSize != *header ||
                 full->pixels.size() != qint64(header->width()) * header->height() * 4))
        std::abort();
    return 0;
}
