// SPDX-License-Identifier: GPL-3.0-or-later
#include "RussianPlural.h"

namespace pelorin {

QString RussianPlural::form(qint64 count, const QString &one, const QString &few,
                            const QString &many) {
    const qint64 n = count < 0 ? -count : count;
    const qint64 lastTwo = n % 100;
    const qint64 last = n % 10;
    if (lastTwo >= 11 && lastTwo <= 14)
        return many;
    if (last == 1)
        return one;
    if (last >= 2 && last <= 4)
        return few;
    return many;
}

QString RussianPlural::counted(qint64 count, const QString &one, const QString &few,
                               const QString &many) {
    return QString::number(count) + QLatin1Char(' ') + form(count, one, few, many);
}

} // namespace pelorin
