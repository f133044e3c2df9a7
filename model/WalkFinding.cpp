// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkFinding.h"

namespace pelorin {

QString WalkFinding::kindWord(Kind kind) {
    switch (kind) {
    case Broken:
        return QStringLiteral("broken");
    case DamagedPage:
        return QStringLiteral("damaged-page");
    case Stale:
        return QStringLiteral("stale");
    case Self:
        return QStringLiteral("self");
    case OneWay:
        return QStringLiteral("one-way");
    case DeadEnd:
        return QStringLiteral("dead-end");
    case Unreachable:
        return QStringLiteral("unreachable");
    case NoPage:
        return QStringLiteral("no-page");
    case OrphanPage:
        return QStringLiteral("orphan-page");
    case Pending:
        return QStringLiteral("pending");
    }
    return QString();
}

} // namespace pelorin
