#include "ReturnLinkBuilder.h"

#include "Direction.h"
#include "PageNames.h"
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

int ReturnLinkBuilder::add(PhotoTable &table, int photo, int direction) {
    if (!canAdd(table, photo, direction))
        return -1;
    const int target = WalkChecker::linkTarget(table, photo, direction);
    const int back = oppositeDirection(direction);
    PhotoRecord &record = table.at(target);
    record.LinkOn[back] = flagText(true);
    record.LinkPhoto[back] = QString::number(photo);
    record.LinkPage[back] = pageFileName(table.at(photo).PhotoFile);
    record.Modified = flagText(true);
    return target;
}

} // namespace pelorin
