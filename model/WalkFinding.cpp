#include "WalkFinding.h"

namespace pelorin {

QString WalkFinding::kindWord(Kind kind) {
    switch (kind) {
    case Broken:
        return QStringLiteral("broken");
    case Stale:
        return QStringLiteral("stale");
    case OneWay:
        return QStringLiteral("one-way");
    case DeadEnd:
        return QStringLiteral("dead-end");
    case Unreachable:
        return QStringLiteral("unreachable");
    case NoPage:
        return QStringLiteral("no-page");
    }
    return QString();
}

} // namespace pelorin
