// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PhotoCapture.h"
#include "WalkMapLayout.h"

#include <vector>

namespace pelorin {

// Where each photo stands on the map of a walk laid out by where it was taken, north up, in
// the grid cells of WalkMapLayout. A cell is as wide as the photos usually stand apart: the
// median distance from a photo to its nearest neighbour farther than half a metre (a metre
// when there is none), so a walk of a hundred metres and one of ten kilometres fill the map
// alike. Photos are placed in photo order; one whose cell is taken goes to the free cell
// nearest to its point, ring by ring around that cell. A photo without a position stands
// beside the photo with a position taken nearest in time to it, within five minutes (the
// first in photo order on a tie); the others stand apart, in photo order, in rows below the map as
// wide as it (at least 8).
class WalkMapPositionLayout {
public:
    // captures[n] belongs to photo n of count photos (a shorter list leaves the rest
    // unknown). apart marks the photos in the rows below.
    static WalkMapLayout::Result place(const std::vector<PhotoCapture> &captures, int count);
};

} // namespace pelorin
