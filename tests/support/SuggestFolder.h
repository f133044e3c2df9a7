// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ExifSegment.h"
#include "TestPhotos.h"

#include <optional>

namespace pelorin::test {

// A capture time, and optionally a position (millionths of a second of arc north of
// 55°45' N, on 37°37' E) with a heading.
inline QByteArray captureExif(const QByteArray &time, std::optional<quint32> northMicroseconds = {},
                              quint32 heading = 0) {
    using E = ExifSegment;
    ExifSegment block;
    block.text(E::Exif, 0x9003, time);
    if (northMicroseconds) {
        block.text(E::Gps, 1, "N")
            .rationals(E::Gps, 2, {55, 1, 45, 1, *northMicroseconds, 1000000})
            .text(E::Gps, 3, "E")
            .rationals(E::Gps, 4, {37, 1, 37, 1, 0, 1})
            .text(E::Gps, 0x10, "T")
            .rationals(E::Gps, 0x11, {heading, 1});
    }
    return block.segment();
}

// Photos named out of time order: a, then b 4 m north (0.129 5 seconds of arc), both facing
// north, then c without GPS; plain has no EXIF block at all. Their proposals:
// a forward b 0.90, b forward c 0.50, b down a 0.90, c down b 0.50.
inline void writeSuggestFolder(const QString &folder) {
    const QSize size(16, 16);
    writeQuarteredPhoto(folder, "b.jpg", size, captureExif("2024:05:01 10:00:03", 129500));
    writeQuarteredPhoto(folder, "a.jpg", size, captureExif("2024:05:01 10:00:00", 0));
    writeQuarteredPhoto(folder, "c.jpg", size, captureExif("2024:05:01 10:00:06"));
    writeQuarteredPhoto(folder, "plain.jpg", size, {});
}

} // namespace pelorin::test
