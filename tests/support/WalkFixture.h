// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Direction.h"
#include "PageNames.h"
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

// A walk over a grid of photos, columns to a row, named p0, p1, ...; links: each word one
// kind of link of every photo that has the neighbour it names, with its way back when the
// word ends in "2": "east", "east2", "north2", "diagonal2" (all four diagonals), "forward"
// (to the photo two rows on, whose place north of it is taken), "back" (the last photo
// to the first).
inline PhotoTable gridWalkTable(int photos, int columns, const QStringList &links) {
    PhotoTable table;
    for (int n = 0; n < photos; ++n) {
        table.AddBlankRecord();
        table.at(n).PhotoFile = QStringLiteral("p%1.jpg").arg(n);
        table.at(n).HasPage = QStringLiteral("1");
    }
    const int rows = (photos + columns - 1) / columns;
    const auto photoAt = [&](int x, int y) {
        return x < 0 || x >= columns || y < 0 || y >= rows || y * columns + x >= photos
                   ? -1
                   : y * columns + x;
    };
    const auto link = [&table](int from, int direction, int to) {
        if (from < 0 || to < 0)
            return;
        PhotoRecord &record = table.at(from);
        record.LinkOn[direction] = QStringLiteral("1");
        record.LinkPhoto[direction] = QString::number(to);
        record.LinkPage[direction] = pageFileName(table.at(to).PhotoFile);
    };
    for (int n = 0; n < photos; ++n) {
        const int x = n % columns, y = n / columns;
        if (links.contains(QLatin1String("east")) || links.contains(QLatin1String("east2")))
            link(n, Right, photoAt(x + 1, y));
        if (links.contains(QLatin1String("east2")))
            link(n, Left, photoAt(x - 1, y));
        if (links.contains(QLatin1String("north2"))) {
            link(n, Up, photoAt(x, y - 1));
            link(n, Down, photoAt(x, y + 1));
        }
        if (links.contains(QLatin1String("diagonal2"))) {
            link(n, UpLeft, photoAt(x - 1, y - 1));
            link(n, UpRight, photoAt(x + 1, y - 1));
            link(n, DownLeft, photoAt(x - 1, y + 1));
            link(n, DownRight, photoAt(x + 1, y + 1));
        }
        if (links.contains(QLatin1String("forward")))
            link(n, Forward, photoAt(x, y + 2));
    }
    if (links.contains(QLatin1String("back")))
        link(photos - 1, Left, 0);
    return table;
}

} // namespace pelorin::test
