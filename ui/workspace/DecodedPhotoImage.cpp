// SPDX-License-Identifier: GPL-3.0-or-later
#include "DecodedPhotoImage.h"

namespace pelorin {

QImage decodedPhotoImage(DecodedPhoto &&photo) {
    if (photo.imageSize.isEmpty() ||
        photo.pixels.size() < qsizetype(photo.bytesPerLine()) * photo.imageSize.height())
        return {};
    auto *owner = new QByteArray(std::move(photo.pixels));
    return QImage(
        reinterpret_cast<uchar *>(owner->data()), photo.imageSize.width(), photo.imageSize.height(),
        photo.bytesPerLine(), QImage::Format_RGB32,
        [](void *buffer) { delete static_cast<QByteArray *>(buffer); }, owner);
}

} // namespace pelorin
