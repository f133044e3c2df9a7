// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LinkAreaRect.h"
#include "PhotoRecord.h"

#include <QSize>

namespace pelorin {

// Lays the nine link areas over a displayed preview of w by h pixels. Pure: the same
// inputs always give the same rectangles.
LinkAreas ComputeLinkAreas(int w, int h, const LinkFlags &on, bool stretchVertical,
                           bool stretchHorizontal);

// The nine LinkOn flags of a record, each on only when exactly "1".
LinkFlags linkFlags(const PhotoRecord &record);

// The size of a photo's picture on its page, from the photo's pixel size: the preview frame
// takes a bevel of 2 pixels on each side.
inline QSize pagePictureSize(QSize pixelSize) {
    return pixelSize - QSize(4, 4);
}

// A photo's link areas over its displayed preview of previewSize, from its own link and
// stretch flags.
LinkAreas recordLinkAreas(const PhotoRecord &record, QSize previewSize);

} // namespace pelorin
