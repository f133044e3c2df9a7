// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReturnLinkBuilder.h"

#include "Direction.h"
#include "PhotoTable.h"
#include "TextFlag.h"
#include "WalkChecker.h"

namespace pelorin {

bool ReturnLinkBuilder::canAdd(const PhotoTable &table, int photo, int direction) {
    const int target = WalkChecker::linkTarget(table, photo, direction);
    if (target < 0 || target == photo)
        return false;
    if (isOn(table.at(target).LinkOn[oppositeDirection(direction)]))
        return false;
    for (int d = 0; d < DirectionCount; ++d)
        if (WalkChecker::linkTarget(table, target, d) == photo)
            return false;
    return true;
}

} // namespace pelorin
