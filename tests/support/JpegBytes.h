// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

namespace pelorin::test {

// The bytes of a JPEG file of image, as Qt's own writer makes them (never the program's
// encoder, which the tests check): baseline unless progressive, colour at half resolution
// both ways, one component for a greyscale image.
inline QByteArray jpegBytes(const QImage &image, int quality = 95, bool progressive = false) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        qFatal("cannot encode a JPEG: %s", qPrintable(writer.errorString()));
    return jpeg;
}

} // namespace pelorin::test
