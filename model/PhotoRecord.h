// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Direction.h"

#include <QString>
#include <array>

namespace pelorin {

// One photo's entry in the photo table. Every value is kept as text, exactly as the
// page data block carries it; flags are on only when they are exactly "1".
struct PhotoRecord {
    using PerDirection = std::array<QString, DirectionCount>;

    PerDirection LinkPage;  // page file name of the target
    PerDirection LinkPhoto; // photo index of the target in decimal, "-1" for none
    PerDirection LinkTitle; // ALT text of the link's area
    PerDirection LinkOn;    // flag: the link is present
    QString PhotoFile;
    QString PhotoComment;
    QString HasPage;
    QString Modified;
    QString InvertBorder;
    QString UseScript;
    QString ShowNavPanel;
    QString ShowComment;
    QString StretchV;
    QString StretchH;

    // The record a photo starts from: no links, direction titles, every flag "0"
    // but LinkOn, which is empty.
    static PhotoRecord blank();

    bool operator==(const PhotoRecord &) const = default;
};

} // namespace pelorin
