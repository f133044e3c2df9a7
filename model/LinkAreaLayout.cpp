// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkAreaLayout.h"

#include "TextFlag.h"

namespace pelorin {

LinkAreas ComputeLinkAreas(int w, int h, const LinkFlags &on, bool stretchVertical,
                           bool stretchHorizontal) {
    int cw = w / 3;
    int ch = h / 3;
    int dx = 0, dw = 0, dy = 0, dh = 0;

    const bool top = on[0] || on[1] || on[2];
    const bool middleRow = on[3] || on[4] || on[5];
    const bool bottom = on[6] || on[7] || on[8];
    const bool left = on[0] || on[3] || on[6];
    const bool middleColumn = on[1] || on[4] || on[7];
    const bool right = on[2] || on[5] || on[8];

    if (stretchVertical) {
        if (top && !middleRow && bottom) {
            ch = h / 2;
            dy = -ch;
            dh = 2 * ch;
        } else if (!top && middleRow && !bottom) {
            dy = -ch;
            dh = 2 * ch;
        }
    }
    if (stretchHorizontal) {
        if (left && !middleColumn && right) {
            cw = w / 2;
            dx = -cw;
            dw = 2 * cw;
        } else if (!left && middleColumn && !right) {
            dx = -cw;
            dw = 2 * cw;
        }
    }

    const int columnLeft[3] = {2, cw + 2 + dx, 2 * cw + 2 + dx};
    const int columnWidth[3] = {cw, cw + dw, cw};
    const int rowTop[3] = {2, ch + 2 + dy, 2 * ch + 2 + dy};
    const int rowHeight[3] = {ch, ch + dh, ch};

    LinkAreas areas;
    for (int d = 0; d < DirectionCount; ++d) {
        const int column = d % 3;
        const int row = d / 3;
        areas[d] = {on[d], columnLeft[column], rowTop[row], columnWidth[column], rowHeight[row]};
    }
    return areas;
}

LinkFlags linkFlags(const PhotoRecord &record) {
    LinkFlags flags;
    for (int d = 0; d < DirectionCount; ++d)
        flags[d] = isOn(record.LinkOn[d]);
    return flags;
}

LinkAreas recordLinkAreas(const PhotoRecord &record, QSize previewSize) {
    return ComputeLinkAreas(previewSize.width(), previewSize.height(), linkFlags(record),
                            isOn(record.StretchV), isOn(record.StretchH));
}

} // namespace pelorin
