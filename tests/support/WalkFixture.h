// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Direction.h"
#include "PhotoTable.h"

#include <QStringList>

namespace pelorin::test {

// A photo table written the short way. photos: "a* b c*" makes a.jpg, b.jpg, c.jpg, the
// starred ones with a page. links: "a right b" links a to b.jpg's page as a drop does;
// "a right x.htm" links a to the page x.htm with LinkPhoto "-1"; "a right b.htm 2" sets
// LinkPage and LinkPhoto as given; "a right b off" is a link removed again (LinkOn "0").
inline PhotoTable walkTable(const QString &photos, const QStringList &links) {
    static const QStringList words{"up-left", "up",        "up-right", "left",      "forward",
                                   "right",   "down-left", "down",     "down-right"};
    PhotoTable table;
    QStringList names;
    for (QString photo : photos.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool hasPage = photo.endsWith(QLatin1Char('*'));
        photo.remove(QLatin1Char('*'));
        table.AddBlankRecord();
        PhotoRecord &record = table.at(table.count() - 1);
        record.PhotoFile = photo + QStringLiteral(".jpg");
        record.HasPage = hasPage ? QStringLiteral("1") : QStringLiteral("0");
        names << photo;
    }
    for (const QString &link : links) {
        const QStringList parts = link.split(QLatin1Char(' '));
        PhotoRecord &record = table.at(int(names.indexOf(parts.at(0))));
        const int d = int(words.indexOf(parts.at(1)));
        const QString &target = parts.at(2);
        const bool page = target.contains(QLatin1Char('.'));
        record.LinkPage[d] = page ? target : target + QStringLiteral(".htm");
        record.LinkPhoto[d] =
            page ? parts.value(3, QStringLiteral("-1")) : QString::number(names.indexOf(target));
        record.LinkOn[d] =
            parts.value(3) == QLatin1String("off") ? QStringLiteral("0") : QStringLiteral("1");
    }
    return table;
}

} // namespace pelorin::test
