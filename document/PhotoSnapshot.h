// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PhotoRecord.h"

#include <vector>

namespace pelorin {

// One photo's record as it stood at some moment of the work, to be put back by an undo or
// a redo. saveCount tells whether the photo's page was saved since: a state from before a
// save differs from what the page now holds.
struct PhotoSnapshot {
    int photo = -1;
    PhotoRecord record;
    int saveCount = 0;

    bool operator==(const PhotoSnapshot &) const = default;

    // The photos were listed anew: newIndex gives each photo index of the listing before its
    // index now, -1 for a photo gone. The photo and the photo indexes of the links that are
    // on follow (a target gone: -1, as a new listing finds it); false, and nothing changes,
    // when the photo itself is gone.
    bool remap(const std::vector<int> &newIndex);
};

} // namespace pelorin
