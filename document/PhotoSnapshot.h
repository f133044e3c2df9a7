// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PhotoRecord.h"

namespace pelorin {

// One photo's record as it stood at some moment of the work, to be put back by an undo or
// a redo. saveCount tells whether the photo's page was saved since: a state from before a
// save differs from what the page now holds.
struct PhotoSnapshot {
    int photo = -1;
    PhotoRecord record;
    int saveCount = 0;

    bool operator==(const PhotoSnapshot &) const = default;
};

} // namespace pelorin
