// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReturnLinkBuilder.h"

#include "Direction.h"
#include "PhotoTable.h"
#include "TextFlag.h"
#include "WalkChecker.h"

namespace pelorin {

bool ReturnLinkBuilder::canAdd(const PhotoTable &table, int photo, int direction) {
    return check(table, photo, direction).refusal == Refusal::None;
}

ReturnLinkBuilder::Verdict ReturnLinkBuilder::check(const PhotoTable &table, int photo,
                                                    int direction) {
    const QString &name = table.at(photo).PhotoFile;
    const int target = WalkChecker::linkTarget(table, photo, direction);
    if (target < 0)
        return {Refusal::NoTarget, QStringLiteral("ссылка %1 у %2 не ведёт ни к одной фотографии")
                                       .arg(directionTitle(direction), name)};
    if (target == photo)
        return {Refusal::SelfLink, QStringLiteral("ссылка %1 у %2 ведёт на неё саму")
                                       .arg(directionTitle(direction), name)};
    const PhotoRecord &other = table.at(target);
    const int back = oppositeDirection(direction);
    if (isOn(other.LinkOn[size_t(back)])) {
        // Named by its photo when it has one, else by the page it leads to.
        const int occupant = WalkChecker::linkTarget(table, target, back);
        return {Refusal::CellTaken, QStringLiteral("у %1 ячейка %2 уже занята: %3")
                                        .arg(other.PhotoFile, directionTitle(back),
                                             occupant >= 0 ? table.at(occupant).PhotoFile
                                                           : other.LinkPage[size_t(back)])};
    }
    for (int d = 0; d < DirectionCount; ++d)
        if (WalkChecker::linkTarget(table, target, d) == photo)
            return {Refusal::LinksBack, QStringLiteral("%1 уже ведёт к %2: ссылка %3")
                                            .arg(other.PhotoFile, name, directionTitle(d))};
    return {};
}

} // namespace pelorin
